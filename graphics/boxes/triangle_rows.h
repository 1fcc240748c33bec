// A filled triangle as rows: the edges walked in 8.8 fixed point from the topmost corner,
// each row drawn between the two edges' x (rounded, halves away from zero) inside the
// clip rectangle. Only the rows inside the clip are visited.
#pragma once

#include "graphics/canvas/pixel_target.h"
#include "graphics/canvas/canvas.h"

struct tTrianglePoint {
    i64 x, y;
};

void FillTriangleRows(const tPixelTarget& target, const tClipRect& clip,
                      const tTrianglePoint corners[3], u8 value);
