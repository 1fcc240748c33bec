// Drawing overlay arrays over a page.
//
// An item is a box (on the chart variant) holding its label in a small font, its value in
// the font of its size class and its unit after the value:
//
//   +-------------------+
//   | Water Temp        |   label: font 14 (style 1 leaves it out)
//   | 18.5 °F           |   value: font 16 / 9 / 18 for Small / Medium / Large,
//   +-------------------+          unit: font 14, bottom-aligned with the value
//
// 3 units of padding inside the box. Text is drawn in colour slot 1 (scheme colour 206)
// with a halo in slot 2 (207); the chart variant's box is filled with 207 and framed
// with 206. The flasher variants (3 on the ice look, 4) draw no box.
#pragma once

#include "graphics/stream/graphic_stream.h"
#include "lib/math/geometry_rect.h"
#include "services/overlay/overlay_item_array.h"
#include "windows/window/label_keep_out.h"

enum : i32 {
    kOverlayVariantChart = 1,
    kOverlayVariantFlasherIce = 3,
    kOverlayVariantFlasher = 4,
};

inline constexpr i32 kOverlayTextColor = 206;
inline constexpr i32 kOverlayHaloColor = 207;
inline constexpr i32 kOverlayPadding = 3;
inline constexpr i32 kOverlayLabelFont = 14;

// The draw pass: nothing while the overlay switch is off, the array is empty or the
// display is not ready. Sets slot 2 to colour 207 and slot 1 to 206, refreshes the items
// (RefreshOverlayArray with now), refills each item's read-out, measures it and marks it
// drawn unless it is hidden (size 0, or option 2 without a value) and lacks 0x0100, lays
// the drawn items out on the first two draws (while the placement window is open, or on a
// layout request: always), draws them in array order at their place less the origin (the
// canvas's top-left in screen units), counts the draw and sets the two slots again.
void DrawOverlayArray(tOverlayItemArray& array, tGraphicStream& stream, i32 variant = kOverlayVariantChart,
                      i32 originX = 0, i32 originY = 0);

// The extent of an item with its current read-out, in screen units.
void MeasureOverlayItem(tOverlayItem& item);
// Draws one item at its place less the origin.
void DrawOverlayItem(const tOverlayItem& item, tGraphicStream& stream, i32 variant, i32 originX, i32 originY);
// The value font of a size class.
i32 OverlayValueFont(i32 size);

// Adds to `keepOut` the boxes of the items the array shows now (those its last pass drew,
// while overlays draw at all: none before the first pass), at most `max` of them, so that
// the window's own labels keep clear of them.
void KeepOutShownOverlays(const tOverlayItemArray& array, tLabelKeepOut& keepOut, i32 max);
