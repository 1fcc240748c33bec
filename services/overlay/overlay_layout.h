// Automatic layout of the overlay items that are drawn in the current pass (kOverlayDrawn).
//
// Items are placed inside the layout rectangle inset by 5 units on every side (and within
// 0..480 on both axes). In array order, an item keeps its place when that lies inside and
// overlaps no item placed before it (touching counts as overlapping); otherwise it is set
// in the top-left corner, or beside an item placed before it with a 5-unit gap, taking
// the free place nearest the top and then nearest its side: the left side, or the right
// side for items with kOverlayOppositeSide. The places beside at most 100 neighbours are
// tried; an item that finds no free place stays at its own place moved inside,
// overlapping.
#pragma once

#include "services/overlay/overlay_item_array.h"

inline constexpr i32 kOverlayLayoutInset = 5;
inline constexpr i32 kOverlayLayoutGap = 5;
inline constexpr i32 kOverlayLayoutPasses = 100;
inline constexpr i32 kOverlayScreenUnits = 480;

// Places the drawn items, using each one's width and height as they are. Items are kept
// out of `keepOut` (the area an open menu covers) when given.
void LayoutOverlayItems(tOverlayItemArray& array, const tOverlayRect* keepOut = nullptr);

// The rectangle an item covers (inclusive edges); an empty size covers one unit.
tOverlayRect OverlayItemRect(const tOverlayItem& item);
