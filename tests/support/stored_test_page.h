// A page of panes written to the layout store for the GroupManager to open, in place of
// what the group held (the unit starts with its default pages in groups 0-4).
#pragma once

#include "storage/settings/interface_data_storage.h"
#include "windows/window/window_types.h"

#include <vector>

// A pane of a stored page: its identity and rectangle (the whole screen unless given).
struct tStoredPane {
    tWindowIdentity identity;
    u16 x = 0, y = 0, w = 480, h = 480;
};

// Group `group` with one page "Test" (entry 0) of the panes, pane `selected` focused
// first. On a task of the unit.
inline void StoreTestPage(u32 group, const std::vector<tStoredPane>& panes, u16 selected = 0) {
    tInterfaceDataStorage store;
    store.DeleteGroup(group);
    u32 id = group;
    store.CreateGroup(&id, tString("Test"), 0, 0, 0);
    store.SetEntry(group, 0, tString("page"), 0, 0, 0);
    for (const tStoredPane& p : panes) {
        u16 index = 0;
        store.AddEntryItem(group, 0, p.identity.group, p.identity.type, tLayoutPoint{p.x, p.y},
                           tLayoutPoint{p.w, p.h}, tDeviceDataIdent{}, &index);
    }
    store.SetGroupEntryValue(group, 0, selected);
}
