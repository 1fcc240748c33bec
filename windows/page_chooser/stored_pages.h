// The page chooser's view of the layout store: the registry names pages by their entry
// id, while the GroupManager opens a page, and remembers the one last shown in a group, by
// its index among the group's stored entries.
#pragma once

#include "kernel/types.h"

inline constexpr u32 kNoStoredPage = 0xFFFFFFFFu;

// The entry id of the page last shown in the group; kNoStoredPage when none is recorded.
u32 StoredLastPageId(u32 group);
// The index of entry `page` among the group's stored entries; kNoStoredPage when absent.
u32 StoredPageIndex(u32 group, u32 page);
// The group the GroupManager shows now; kNoStoredPage when none.
u32 StoredCurrentGroup();
