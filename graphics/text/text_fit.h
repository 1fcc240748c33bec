// Fitting a text into a box by wrapping it and stepping down to smaller fonts of its
// family. Results: 0 done; 1 for a font id outside 0..26 or without a font, with the
// font id and size zeroed and the text empty. `outText` may be `text` itself.
#pragma once

#include "graphics/text/text_extent.h"

class tString;

// Measures the text, stepping down while it is wider than maxWidth and at most three
// times as wide; when it then fits the width it is returned unwrapped in that font.
// Otherwise, from the given font: wraps at maxWidth, stepping down while the wrapped text
// is wider than maxWidth or higher than maxHeight. Ids 22 and above keep the font and the
// text and only measure.
i32 FitTextToBox(i32 fontId, const tString& text, i32 maxWidth, i32 maxHeight, i32& outFontId,
                 tString& outText, tTextSize& size);

// Wraps at the width, stepping down while the wrapped height is not below maxHeight.
i32 ShrinkTextToFit(i32 fontId, const tString& text, i32 width, i32 maxHeight, i32& outFontId,
                    tString& outText, tTextSize& size);
