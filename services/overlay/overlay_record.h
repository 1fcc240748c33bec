// The stored form of an overlay array (settings record 84, one item per window instance),
// little-endian: a 16-bit count, then per item its device-data identity stream followed
// by seven 16-bit values: size, style, flags, x, y, width, height.
#pragma once

#include "lib/serialize/serialize.h"
#include "services/overlay/overlay_item_array.h"

inline constexpr u32 kOverlayRecord = 84;
inline constexpr i32 kOverlayMaxStoredItems = 99;

void WriteOverlayRecord(tSerialize& s, const tOverlayItemArray& array);
// Replaces the array's items with the stored ones. A count of 0 or above 99 gives an empty
// array with the blank array fields (layout rectangle 0, 0, 479, 479, nothing drawn).
// Items are appended in stored order up to the last complete one: a record cut short
// keeps the items before the cut. False when the count was out of range, cut or the
// array could not grow.
bool ReadOverlayRecord(tSerialize& s, tOverlayItemArray& array);
