// How far one character moves the pen of a text line: the shared rule of measuring and
// drawing.
#pragma once

#include "kernel/types.h"

struct tFont;
struct tGlyph;

inline constexpr u16 kLineBreakChar = 10;
inline constexpr u16 kHyphenChar = u16('-');
inline constexpr u16 kSpaceChar = u16(' ');

// Thai SARA AM is drawn as its two parts: NIKHAHIT, a mark over the previous character,
// then SARA AA. (The face's own SARA AM puts the ring left of the pen, which a glyph that
// starts at its first ink column cannot show.)
inline constexpr u16 kThaiSaraAm = 0x0E33;
inline constexpr u16 kThaiNikhahit = 0x0E4D;
inline constexpr u16 kThaiSaraAa = 0x0E32;

// The characters `c` is drawn as, in order: SARA AM's two parts, else `c` itself.
// Returns their number (1 or 2).
inline i32 DrawnParts(u16 c, u16 parts[2]) {
    if (c == kThaiSaraAm) {
        parts[0] = kThaiNikhahit;
        parts[1] = kThaiSaraAa;
        return 2;
    }
    parts[0] = c;
    return 1;
}

// The glyph record of a character, or null for a glyph the font lacks (advance -1, or an
// index past its table). Code 0 has none: it is never drawn.
const tGlyph* GlyphOfChar(const tFont& font, u16 c);

// Advance + spacing of the character's glyph; 0 for a combining glyph (drawn over the
// previous character's place) and for code 0 (never drawn). A glyph the font lacks moves
// the pen by its advance of -1 plus the spacing, as it does when drawn. SARA AM steps as
// its parts. A line break is not a step: callers end the line there.
i32 PenStep(const tFont& font, u16 c);

// Pixels from one line's top to the next one's.
i32 LineStep(const tFont& font);
