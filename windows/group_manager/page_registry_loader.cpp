/*
 * Copies the stored group and page layout into the page registry. LoadPageRegistry clears the
 * registry, walks the stored groups by index and adds each listed group before LoadGroupPages adds
 * that group's pages. Burn-in mode is asked for through a hook while the load runs, so a change of
 * mode reaches the registry only with the next load.
 */
#include "windows/group_manager/page_registry_loader.h"

#include "kernel/trace.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/group_manager/group_manager_hooks.h"
#include "windows/mode_server/interface_mode_server.h"

// With no hook installed, burn-in mode counts as off.
bool BurnInModeOn() {
    auto hook = GroupManagerHooks().burnInMode;
    return hook && hook();
}

namespace {

void LoadGroupPages(tInterfaceDataStorage& store, tInterfaceModeServer& modes, u32 group) {
    u16 entries = 0;
    store.GetGroupEntryCount(group, &entries);
    for (u32 i = 0; i < entries; ++i) {
        u32 entry = 0;
        // An entry that cannot be read is passed over and the loop goes on, so one bad record does
        // not cost the group its other pages.
        if (store.GetGroupEntryAt(group, i, &entry) != kLayoutDone) continue;
        tString name;
        u16 position = 0;
        u8 flagA = 0, flagB = 0;
        if (store.GetEntryDescription(group, entry, &name, &position, &flagA, &flagB) != kLayoutDone) continue;
        if (group == kBurnInGroup && entry == kBurnInPage) {
            flagA = flagB = BurnInModeOn() ? 0 : 1;
        } else if (flagB) {
            char text[128];
            name.ToUtf8(text, sizeof text);
            DbgPrintf("%s Group is disabled", text);
            flagA = flagB = 0;
        }
        if (position == kUnlistedPosition) continue;
        modes.AddPage(group, entry, name, position, flagA, flagB);
    }
}

} // namespace

void LoadPageRegistry() {
    tInterfaceDataStorage store;
    tInterfaceModeServer modes;
    modes.ClearPages();
    u16 groups = 0;
    store.GetGroupCount(&groups);
    for (u32 i = 0; i < groups; ++i) {
        u32 group = 0;
        if (store.GetGroupIdAt(i, &group) != kLayoutDone) continue;
        tString name;
        u16 position = 0;
        u8 hidden = 0, disabled = 0;
        if (store.GetGroupInfo(group, &name, &position, &hidden, &disabled) != kLayoutDone) continue;
        // Leaving here also leaves out the group's pages, since LoadGroupPages is not reached.
        if (position == kUnlistedPosition) continue;
        if (group == kBurnInGroup && BurnInModeOn()) hidden = disabled = 0;
        modes.AddGroup(group, name, position, hidden, disabled);
        LoadGroupPages(store, modes, group);
    }
}
