// How far one character moves the pen of a text line: the shared rule of measuring and
// drawing.
#pragma once

#include "kernel/types.h"

struct tFont;

inline constexpr u16 kLineBreakChar = 10;
inline constexpr u16 kHyphenChar = u16('-');
inline constexpr u16 kSpaceChar = u16(' ');

// Advance + spacing of the character's glyph; 0 for a combining glyph (drawn over the
// previous character's place) and for code 0 (never drawn). A glyph the font lacks moves
// the pen by its advance of -1 plus the spacing, as it does when drawn. A line break is
// not a step: callers end the line there.
i32 PenStep(const tFont& font, u16 c);

// Pixels from one line's top to the next one's.
i32 LineStep(const tFont& font);
