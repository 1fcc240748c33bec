// Where the page chooser's parts stand on its 480 x 480 window: the title bar at the top,
// the help text at the bottom, and between them the cross of arrows with a framed box per
// direction, each box as large as its wrapped name and direction mark plus its frame, its
// near edge 42 pixels from the cross's middle, and kept inside the area.
#pragma once

#include "kernel/types.h"
#include "lib/math/geometry_rect.h"

inline constexpr i16 kChooserScreenSize = 480;
inline constexpr i32 kChooserHelpHeight = 70;
// The cross: a ring of a quarter of 64 and the arrows three eighths of 64 from the middle.
inline constexpr i32 kCrossRingRadius = 64 / 4;
inline constexpr i32 kCrossArrowDistance = 64 * 3 / 8;
// A box's near edge from the cross's middle.
inline constexpr i32 kBoxDistance = 42;
// Box style 25 (a five-pixel bevel), the room inside it, and the gap after the mark.
inline constexpr i32 kBoxFrameStyle = 25;
inline constexpr i32 kBoxBevel = 5;
inline constexpr i32 kBoxPadding = 5;
inline constexpr i32 kMarkGap = 6;

// Images of group 0: the cross's arrows and the boxes' direction marks, each up, down,
// left, right.
inline constexpr i32 kChooserArrowUp = 100;
inline constexpr i32 kChooserArrowDown = 101;
inline constexpr i32 kChooserArrowLeft = 102;
inline constexpr i32 kChooserArrowRight = 103;
inline constexpr i32 kChooserMarkUp = 104;
inline constexpr i32 kChooserMarkDown = 105;
inline constexpr i32 kChooserMarkLeft = 106;
inline constexpr i32 kChooserMarkRight = 107;
// Arrow images are 15 x 11 (up, down) or 11 x 15; marks 11 x 6 or 6 x 11.
inline constexpr i32 kArrowLong = 15, kArrowShort = 11;
inline constexpr i32 kMarkLong = 11, kMarkShort = 6;

// The help text's rectangle: the width less the margins, 70 high, a margin above the
// bottom.
tRect HelpTextRect();
