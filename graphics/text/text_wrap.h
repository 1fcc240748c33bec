// Greedy word wrap of a text at a width in pixels.
#pragma once

#include "graphics/text/text_extent.h"

class tString;
struct tFont;

// The text with line breaks put in so that each line is at most `width` pixels wide where
// the words allow: words end at a space, after a hyphen or at a line break; a word that
// does not fit starts a new line (its spaces before it are dropped, a hyphen stays at the
// end of the line it ended); a word wider than the width stands alone on its line; a line
// break of the text always starts a new line; spaces at the end of a line are dropped.
// `size` is the extent of `out`. 0 done; 1 without a font (out empty, size zero).
// `out` may be `text` itself.
i32 WrapTextToWidth(const tFont* font, const tString& text, i32 width, tString& out, tTextSize& size);
