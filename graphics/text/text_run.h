// One pass of a text: its lines drawn glyph by glyph in one colour from a pen position.
//
// Positions are counted along the text (u, the pen's axis) and across it (v, down the
// lines) from an anchor point. Straight text puts (u, v) at (x + u, y + v); turned text
// (a quarter turn counter-clockwise, running upward) at (x + v, y - u).
#pragma once

#include "graphics/blit/row_copiers.h"
#include "graphics/canvas/canvas.h"
#include "kernel/types.h"

struct tFont;

struct tCanvas::tTextRun {
    const tFont* font = nullptr;
    i64 x = 0; // the anchor
    i64 y = 0;
    i64 u = 0; // the text block's top-left corner from the anchor
    i64 v = 0;
    i32 blockWidth = 0; // every line is centred in this width when `centre` is set
    bool centre = false;
    bool halo = false;   // the halo bitmaps, each at (pen - halo, top - halo)
    bool turned = false;
    u8 value = 0;
    tPixelWindow window; // nothing is drawn outside it (nor outside the bitmap)
};
