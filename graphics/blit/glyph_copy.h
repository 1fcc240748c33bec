// The 1-bit glyph copy of the row copier family: a bitmap of one bit a pixel (most
// significant bit first) whose set bits paint one value and whose clear bits leave the
// pixel. Text draws every glyph and halo with it.
#pragma once

#include "graphics/blit/pixel_plane.h"
#include "graphics/blit/row_copiers.h"
#include "kernel/types.h"

struct tGlyphBits {
    const u8* bits = nullptr;
    u32 pitch = 0;   // bits a row, a multiple of 8
    i32 columns = 0; // columns that may hold set bits (at most pitch)
    i32 rows = 0;
};

// Bit (r, c) to (x + c, y + r), for the pixels inside `window`, which lies inside `dst`.
// The value is written as it is: a grey level (4 bpp) or a palette index (8 bpp).
void CopyGlyph(const tPixelPlane& dst, const tPixelWindow& window, i64 x, i64 y,
               const tGlyphBits& glyph, u8 value);

// The glyph turned a quarter turn counter-clockwise: bit (r, c) to (x + r, y - c).
void CopyGlyphTurned(const tPixelPlane& dst, const tPixelWindow& window, i64 x, i64 y,
                     const tGlyphBits& glyph, u8 value);
