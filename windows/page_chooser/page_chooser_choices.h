// What the page chooser can choose: the visible groups of the page registry (neither
// hidden nor disabled, in registry order) and the page a group opens with.
#pragma once

#include "kernel/types.h"
#include "windows/mode_server/interface_mode_server.h"

// Flasher pages, which Down passes over.
constexpr bool IsFlasherPage(u32 pageId) { return pageId == 5 || pageId == 6; }

u32 VisibleGroupCount();
// The visible group at `index` (null past the last).
tModeGroupRef VisibleGroup(u32 index);
// The page the group opens with: its stored last page, else its first (null: no pages).
tModePageRef LastPageOf(const tModeGroupRef& group);
