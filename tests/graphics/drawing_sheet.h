// A test sheet of the canvas's drawing cases for a 480 x 480 4-bpp canvas: a grid of
// framed cells on a light grey ground, each cell its own clip rectangle.
//
//   row 0  line styles 0-3 down | up and clipped | styles 6 and 5 | dashes
//   row 1  rings (circles, ellipses, radius 0) | filled | circle style 6 |
//          circle style 7, ellipse style 6
//   row 2  every box style 0..38, 13 to a row
//   row 3  rotated triangles | images with halo | transparency, scaled | raw images
//
// and the check box drawn wrapped at (470, 470), its four parts in the canvas's corners.
// The built-in images must be loaded (LoadBuiltInImages) before drawing.
#pragma once

#include "graphics/canvas/canvas.h"

// Ground, cell frames and cell faces.
inline constexpr u8 kSheetGround = 12;
inline constexpr u8 kSheetFrame = 4;
inline constexpr u8 kSheetFace = 15;

// Cells are 107 x 107 with their frame, 8 apart, 14 from the canvas's edges; row 2 is
// one cell of the whole width.
inline constexpr i32 kSheetMargin = 14;
inline constexpr i32 kSheetCell = 107;
inline constexpr i32 kSheetGap = 8;

inline constexpr i32 SheetCellLeft(i32 column) { return kSheetMargin + column * (kSheetCell + kSheetGap); }
inline constexpr i32 SheetCellTop(i32 row) { return kSheetMargin + row * (kSheetCell + kSheetGap); }
// The first pixel inside a cell's frame (the cell's clip rectangle starts here).
inline constexpr i32 SheetInnerLeft(i32 column) { return SheetCellLeft(column) + 1; }
inline constexpr i32 SheetInnerTop(i32 row) { return SheetCellTop(row) + 1; }

// The box cell: style s at column s % 13, row s / 13, boxes of 28 x 26.
inline constexpr i32 kSheetBoxColumns = 13;
inline constexpr i32 kSheetBoxWidth = 28;
inline constexpr i32 kSheetBoxHeight = 26;
inline constexpr i32 SheetBoxLeft(i32 style) {
    return SheetInnerLeft(0) + 6 + (style % kSheetBoxColumns) * 34;
}
inline constexpr i32 SheetBoxTop(i32 style) {
    return SheetInnerTop(2) + 4 + (style / kSheetBoxColumns) * 34;
}

// Slots the sheet draws with (grey levels).
inline constexpr u8 kSheetInk = 0;
inline constexpr u8 kSheetFill = 9;
inline constexpr u8 kSheetHalo = 5;
inline constexpr u8 kSheetDashGap = 10;
inline constexpr u8 kSheetBoxFace = 11;
// Box slots 6-9: white, black, light, dark; 11 and 13: other fills.
inline constexpr u8 kSheetBoxSlots[kColorSlotCount] = {0, 0, 0, 0, 0, 13, 15, 0, 13, 4, 0, 14, 0, 7};

void DrawTestSheet(tCanvas& canvas);
