// The unit's default pages, written into the layout store (DataStorage's groups, entries
// and items), from which the GroupManager fills the page registry and opens pages.
//
// Groups 0-4 hold one page each: 0 "Full Sonar Chart", 2 "Split Frequency Sonar Chart",
// 1 "Split Zoom Sonar Chart", 8 "Burn-In" (group 3, hidden and disabled) and 5 "Flasher".
// The stored entry id is the page id; a group and its page are named after the page in
// the current language and stand at the page's sort position (the setting word); the
// setting bytes are the hidden and disabled flags. Each pane is an item with identity
// (0, pane type), its place and size, and the blank parameter block (data type 9).
#pragma once

#include "kernel/types.h"
#include "lib/text/text_table.h"

struct tDefaultPane {
    u32 type = 0;
    u16 x = 0, y = 0, w = 0, h = 0;
};

struct tDefaultPage {
    u32 group = 0;
    u32 page = 0;
    tTextId name = kTextPageFullSonarChart;
    u16 position = 0;
    u8 hidden = 0;
    u8 disabled = 0;
    const tDefaultPane* panes = nullptr;
    u16 paneCount = 0;
};

inline constexpr u32 kDefaultPageCount = 5;
// By group, 0 to 4.
const tDefaultPage* DefaultPages();

// Writes the default pages, then saves the store (SaveAll). A page that is stored already
// keeps its items, so running it at every start never adds panes twice; its name,
// position and flags are brought up to date. With `erase` every stored group is deleted
// first. Runs on a task. 0 done, else the first store result that failed.
u32 RestoreDefaultPages(bool erase);

// Names the stored default pages and their groups in `language` (none chosen: the first),
// keeping their positions, flags and panes; the next start writes them the same way.
// Runs on a task.
void RenameDefaultPages(u32 language);
