// Where a text block goes: the placement flags applied to its extent, the background box
// behind it, and the wrap at the clip rectangle's edge.
#pragma once

#include "graphics/blit/row_copiers.h"
#include "graphics/text/text_extent.h"
#include "kernel/types.h"

class tCanvas;
class tString;
struct tFont;

// The block's top-left corner from the anchor, along the text (u) and across it (v).
struct tTextPlacement {
    i64 u = 0;
    i64 v = 0;
};

// The placement flags of text_flags.h applied to a block of `size` in `font`.
tTextPlacement PlaceTextBlock(const tFont& font, const tTextSize& size, u32 flags);

// The pixels the block covers on the canvas: at (x + u, y + v) straight; turned, columns
// x + v.. and rows ..y - u.
tPixelWindow TextBlockArea(i64 x, i64 y, const tTextPlacement& at, const tTextSize& size,
                           bool turned);

// The part of `area` inside the canvas's clip rectangle (and bitmap); left > right when
// nothing is.
tPixelWindow ClipToCanvas(const tCanvas& canvas, const tPixelWindow& area);

// With a background flag, the box behind the block's clipped area when that is at least
// 3 x 3: style 22, or style 0 while slot 0 holds 1 (a transparent outline).
void DrawTextBackground(tCanvas& canvas, const tPixelWindow& area, u32 flags);

// The text to lay out: with kTextWrap, `text` wrapped at the clip rectangle's far edge
// (counted from the anchor along the text) into `wrapped`, else `text` itself; `size` its
// extent.
const tString& TextToLayOut(const tCanvas& canvas, const tFont& font, i32 x, i32 y, u32 flags,
                            bool turned, const tString& text, tString& wrapped, tTextSize& size);
