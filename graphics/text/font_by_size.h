// Choosing a font of a family by its size class.
#pragma once

#include "kernel/types.h"

class tString;

// From fontId, moves up the family while the next font's size is at most wantedSize, or
// down while the font's size is above it (stopping at the family's ends); then steps down
// while the text is wider than maxWidth in that font and a smaller font exists.
// 0 done; 1 for an id outside 0..26 or without a font (outFontId 0).
i32 FindFontBySize(i32 fontId, const tString& text, i32 wantedSize, i32 maxWidth, i32& outFontId);
