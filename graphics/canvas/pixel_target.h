// The pixels the drawing operations write: a bitmap's bytes and layout, every write bounded
// by the bitmap whatever the coordinates (i64, so that corners such as x1 - 1 or y0 + 12
// of extreme i32 boxes neither overflow nor wrap into other rows).
#pragma once

#include "kernel/types.h"

class tCanvas;

struct tPixelTarget {
    u8* data = nullptr;
    i32 width = 0;
    i32 height = 0;
    u32 stride = 0; // bytes a row
    bool bpp8 = false;

    static tPixelTarget Of(const tCanvas& canvas);

    bool Contains(i64 x, i64 y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Columns x0..x1 of rows y0..y1 in value (a grey level at 4 bpp, a palette index at
// 8 bpp), clamped to the bitmap; nothing when the range is empty. Whole bytes are set
// a row at a time, nibbles only at the ends of 4-bpp rows.
void FillTargetRect(const tPixelTarget& target, i64 x0, i64 y0, i64 x1, i64 y1, u8 value);

// One pixel when it lies inside the bitmap.
void PutTargetPixel(const tPixelTarget& target, i64 x, i64 y, u8 value);

// A 4-bit image value (a grey) in the target's terms: itself at 4 bpp, its grey-ramp
// palette index at 8 bpp (8-bpp canvases hold palette indices).
u8 TargetValueOfGrey(const tPixelTarget& target, u8 grey);

struct tClipRect;

// A row from a to b at y (the ends put in order) inside the clip rectangle and the bitmap.
void FillClippedRow(const tPixelTarget& target, const tClipRect& clip, i64 a, i64 y, i64 b,
                    u8 value);
