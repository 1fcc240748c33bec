// Where a text lands: the box of the pixels DrawText sets for it, so that labels can be
// kept from one another by what they really cover rather than by their line boxes.
#pragma once

#include "kernel/types.h"
#include "lib/math/geometry_rect.h"

class tString;
struct tFont;

// The smallest box holding every pixel DrawText(x, y, flags, 0, text) sets, unclipped:
// the glyphs' ink, grown by the font's halo with kTextHalo and by the shadow's pixel with
// kTextShadow (without kTextHighlight). Straight text; a wrapped or background text
// counts as its lines alone. Invalid (right < left) when nothing is drawn or there is no
// font.
tRect TextInkBox(const tFont* font, const tString& text, i32 x, i32 y, u32 flags);

// Whether two boxes with inclusive edges share a pixel, or come nearer than `gap` pixels
// to one another; an invalid box meets nothing.
bool InkBoxesMeet(const tRect& a, const tRect& b, i32 gap = 0);
