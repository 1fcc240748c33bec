// Measuring texts in a font: the extent of a text and of a range of its characters.
// Results: 0 done, 1 failed (no font), with every output zeroed.
#pragma once

#include "kernel/types.h"

class tString;
struct tFont;

struct tTextSize {
    i32 width = 0;
    i32 height = 0;
};

// Width: the widest line, each line its pen steps less one spacing and never below 0.
// Height: the font height plus a line step per line break. Combining glyphs add nothing.
i32 GetTextExtent(const tFont* font, const tString& text, tTextSize& size);

// The text's extent, the pen x at character `first` (within its line) and the width of
// characters first..last. Indices are clamped to the text; an empty range (first > last,
// or starting past the text) is 0 wide and starts at the pen there.
i32 GetTextExtentRange(const tFont* font, i32 first, i32 last, const tString& text, tTextSize& size,
                       i32& rangeWidth, i32& rangeStart);
