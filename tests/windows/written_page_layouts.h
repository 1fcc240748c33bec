// Page layouts the page tests write into the layout store (on a task: the store takes its
// locks): the unit's five default pages, each in a group of its own named after it, or
// groups of the tests' own choosing.
#pragma once

#include "storage/settings/interface_data_storage.h"

#include <vector>

struct tStoredPaneRect {
    u32 type;
    u16 x, y, w, h;
};

struct tStoredPageRow {
    u32 group;
    const char* groupName;
    u16 groupPosition;
    u8 groupHidden;
    u8 groupDisabled;
    u32 page;
    const char* pageName;
    u16 pagePosition;
    u8 pageFlagA;
    u8 pageFlagB;
    std::vector<tStoredPaneRect> panes;
};

// The default pages: groups 0-4 hold pages 0, 2, 1, 8 and 5; group 3 (the burn-in page)
// is hidden and disabled.
inline std::vector<tStoredPageRow> DefaultPageRows() {
    return {
        {0, "Full Sonar Chart", 10, 0, 0, 0, "Full Sonar Chart", 10, 0, 0, {{1001, 0, 0, 480, 480}}},
        {1, "Split Frequency Sonar Chart", 20, 0, 0, 2, "Split Frequency Sonar Chart", 20, 0, 0, {{1004, 0, 0, 480, 480}}},
        {2, "Split Zoom Sonar Chart", 30, 0, 0, 1, "Split Zoom Sonar Chart", 30, 0, 0, {{1003, 0, 0, 480, 480}}},
        {3, "Burn-In", 60, 1, 1, 8, "Burn-In", 60, 0, 0, {{5, 0, 0, 480, 480}}},
        {4, "Flasher", 40, 0, 0, 5, "Flasher", 40, 0, 0, {{1005, 0, 0, 320, 480}, {1000, 320, 0, 160, 480}}},
    };
}

// Writes the pages in place of every stored one (the unit writes its default pages at
// start); a group met again only gains the page. False when the store refused.
inline bool StorePageRows(const std::vector<tStoredPageRow>& rows) {
    tInterfaceDataStorage store;
    if (store.DeleteAllGroups() != kLayoutDone) return false;
    for (const tStoredPageRow& s : rows) {
        tString groupName(s.groupName);
        tString name;
        u16 position = 0;
        u8 hidden = 0, disabled = 0;
        if (store.GetGroupInfo(s.group, &name, &position, &hidden, &disabled) != kLayoutDone) {
            u32 id = s.group;
            if (store.CreateGroup(&id, groupName, s.groupPosition, s.groupHidden, s.groupDisabled) != kLayoutDone)
                return false;
        }
        if (store.SetEntry(s.group, s.page, tString(s.pageName), s.pagePosition, s.pageFlagA, s.pageFlagB) !=
            kLayoutDone)
            return false;
        for (const tStoredPaneRect& p : s.panes) {
            u16 index = 0;
            if (store.AddEntryItem(s.group, s.page, 0, p.type, tLayoutPoint{p.x, p.y}, tLayoutPoint{p.w, p.h},
                                   tDeviceDataIdent{}, &index) != kLayoutDone)
                return false;
        }
    }
    return true;
}
