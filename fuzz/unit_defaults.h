// What the fuzz targets that drive a whole booted unit share: the boot with a seeded
// random generator (the sonar's noise the same every run), a notice posted to the
// GroupManager as an interrupt would, and the way back to a quiet unit between inputs.
#pragma once

#include "fuzz_input.h"

#include "kernel/mailbox_registry.h"
#include "kernel/package.h"
#include "tests/support/unit_harness.h"
#include "windows/group_manager/group_manager.h"
#include "windows/menu_server/interface_menu_server.h"
#include "windows/settings_menus/restore_defaults.h"

#include <utility>

inline bool BootSeeded(tUnitHarness& unit, u32 seed) {
    tHarnessOptions options;
    options.seeded = true;
    options.seed = seed;
    return unit.Boot(options);
}

template <class T, class... A> void PostToGroupManager(tUnitHarness& unit, A&&... args) {
    unit.AsInterrupt([&] {
        tMessageRef<T> m;
        if (NewMessage(m, std::forward<A>(args)...)) tMailboxRegistry::Post(GroupManager().Mailbox(), m, kPostTimeoutMs);
    });
}

// Every window closed, the settings and pages the unit starts with, its first group open,
// and settleMs for the deferred redraw and the blink. Closing every menu keeps the menu's
// entry lists and its owner window (the next menu replaces them), so they are emptied as
// closing the last menu level would. The trace lines kept so far go: a long run would
// otherwise hold every line of every input.
inline bool CloseAllAndRestoreDefaults(tUnitHarness& unit, u32 settleMs) {
    PostToGroupManager<tMsgGMCloseAllWindows>(unit);
    if (!unit.Idle()) return false;
    if (!unit.RunOnTask([] {
            RestoreDefaults();
            tInterfaceMenuServer menus;
            menus.ClearMenuItemEntries();
            menus.ClearMenuEntries();
        }))
        return false;
    if (!unit.RunFor(settleMs)) return false;
    unit.ClearTrace();
    return true;
}
