// The font and glyph records of the built-in fonts, and the layout of the font files that
// tools/fontgen writes to graphics/fontdata/ and the build embeds.
//
// Font file (little endian): a 16-byte header (magic "FNT1", height u16, line gap, spacing,
// descent, size, halo, one spare byte, glyph count u32), the glyph records (12 bytes each,
// one per index of the shared index space), the bitmap block's size (u32) and the block.
// Glyph bitmaps are rows x pitch bits, most significant bit first; the halo bitmap (the
// glyph grown by the halo on every side, haloPitch bits a row) follows each glyph bitmap.
#pragma once

#include "kernel/types.h"

struct tGlyph {
    i8 advance;   // pixels the pen moves; -1: the font lacks the glyph
    i8 rows;      // bitmap rows
    i8 top;       // the bitmap's first row below the text line's top
    u8 pitch;     // bits per bitmap row, a multiple of 8
    i8 combining; // 1: drawn over the previous character from pen - spacing - advance
    u8 width;     // ink columns of the bitmap
    u8 haloPitch; // bits per halo row, a multiple of 8
    u8 spare;
    u32 bitmap;   // byte offset of the bitmap in the font's bitmap block
};
static_assert(sizeof(tGlyph) == 12);

struct tFont {
    u16 height;  // line height in pixels
    u8 lineGap;
    u8 spacing;  // pixels between glyphs
    u8 descent;
    u8 size;     // size class for size matching
    u8 halo;     // width of the halo border
    u8 spare;
    const tGlyph* glyphs;
    const u8* bitmaps;
    u32 glyphCount;
};

inline constexpr char kFontFileMagic[4] = {'F', 'N', 'T', '1'};
inline constexpr u32 kFontFileHeaderSize = 16;
inline constexpr i32 kGlyphIndexLimit = 32768;
