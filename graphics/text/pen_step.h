// How far one character moves the pen of a text line: the shared rule of measuring and
// drawing.
#pragma once

#include "graphics/fonts/font_data.h"
#include "graphics/fonts/font_records.h"
#include "kernel/types.h"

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

// What one character (a part, for SARA AM) draws and how far it moves the pen: advance +
// spacing; 0 for a combining glyph (drawn over the previous character's place) and for
// code 0 (never drawn); a glyph the font lacks (advance -1, or an index past its table)
// draws nothing and moves the pen by -1 + spacing.
struct tGlyphStep {
    const tGlyph* glyph = nullptr; // null when nothing is drawn
    i32 step = 0;
};
inline tGlyphStep GlyphStep(const tFont& font, u16 c) {
    if (c == 0) return {};
    const u16 index = GlyphIndexOf(c);
    if (index >= font.glyphCount) return {nullptr, -1 + font.spacing};
    const tGlyph* g = &font.glyphs[index];
    const bool drawn = g->advance != -1 && g->rows > 0;
    return {drawn ? g : nullptr, g->combining ? 0 : g->advance + font.spacing};
}

// How far a character moves the pen (SARA AM as its parts). A line break is not a step:
// callers end the line there.
inline i32 PenStep(const tFont& font, u16 c) {
    if (c != kThaiSaraAm) return GlyphStep(font, c).step;
    return GlyphStep(font, kThaiNikhahit).step + GlyphStep(font, kThaiSaraAa).step;
}

// Pixels from one line's top to the next one's.
i32 LineStep(const tFont& font);
