// The window layer on a whole unit booted by the unit harness (real KeyServer,
// EventGenerator and GroupManager tasks on the virtual clock), with the test window
// factory installed: pages written to the layout store on a task, GroupManager messages
// posted as the unit's packages post them.
#pragma once

#include "storage/settings/interface_data_storage.h"
#include "tests/support/stored_test_page.h"
#include "tests/support/test_windows.h"
#include "tests/support/unit_harness.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/group_manager/group_manager_messages.h"
#include "windows/window/window_factory_port.h"

#include <vector>

class UnitWindowsTest : public UnitHarnessTest {
protected:
    void SetUp() override {
        // A model without the demo feature: the built-in sonar scene would show
        // "Simulating" in the status bar of every frame.
        ASSERT_TRUE(unit.Boot({.model = "FF210"}));
        SetWindowFactory(&factory);
    }

    // Group `group` with one page of the panes, the pane `selected` focused first, in
    // place of what the group held (the unit starts with its default pages in groups 0-4).
    void StorePage(u32 group, const std::vector<tStoredPane>& panes, u16 selected = 0) {
        ASSERT_TRUE(unit.RunOnTask([&] { StoreTestPage(group, panes, selected); }));
    }

    // Posts a GroupManager message and runs to idle.
    template <class T, class... A> void Send(A... args) {
        ASSERT_EQ(unit.Post<T>(kGroupManagerPackageId, args...), 0);
        ASSERT_TRUE(unit.Idle());
    }

    tGroupManagerCore* Core() const { return GroupManager().Core(); }

    // The key events (1-30) the windows got since the last call.
    std::vector<tSeenEvent> KeyEvents() {
        std::vector<tSeenEvent> out;
        for (const tSeenEvent& e : log.Take())
            if (e.event >= 1 && e.event <= 30) out.push_back(e);
        return out;
    }

    tEventLog log;
    tGmTestFactory factory{log};
};
