// The refresh pass of an overlay array, run at the start of each draw: which items'
// sources are present, and follow-any items pointed at a present source.
#pragma once

#include "services/overlay/overlay_item_array.h"

inline constexpr u32 kOverlayRefreshMs = 5001;

// Runs unless less than 5001 ms passed since the last pass (the second draw, draw count
// 1, always runs it): stamps the time; per item, in order, fetches its value and sets
// kOverlayPresent from the value's valid bit. An absent water temperature item (type 4,
// modifier 0) becomes follow-any; the first absent follow-any item that the registry
// can point at a present source is re-resolved (one per pass). Then the array is saved
// to record 84. True when the pass ran.
bool RefreshOverlayArray(tOverlayItemArray& array, u32 nowMs);

// The source selector an item's value is fetched with: its own device when it names one,
// else any device.
u32 OverlaySourceSelector(const tOverlayItem& item);
