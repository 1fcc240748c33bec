// Texts and glyph advances for the measuring tests.
#pragma once

#include <initializer_list>

#include "graphics/fonts/font_data.h"
#include "graphics/fonts/font_records.h"
#include "graphics/text/text_extent.h"
#include "lib/text/string.h"

// Takes character codes directly, so a test can pass 0 or 0xFFFF without encoding them.
inline tString Text(std::initializer_list<u16> chars) {
    tString text;
    for (u16 c : chars) text.Append(c);
    return text;
}

inline i32 Advance(const tFont& font, u16 c) { return font.glyphs[GlyphIndexOf(c)].advance; }
// The step through u8 stops a negative char from being sign-extended to a code like 0xFFE9.
inline i32 Advance(const tFont& font, char c) { return Advance(font, u16(u8(c))); }
// Literals such as 0x0E19 are ints, which would otherwise be ambiguous between the two overloads
// above.
inline i32 Advance(const tFont& font, i32 c) { return Advance(font, u16(c)); }

inline i32 WidthIn(const tFont* font, const tString& text) {
    tTextSize size;
    GetTextExtent(font, text, size);
    return size.width;
}
