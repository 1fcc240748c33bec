#include "graphics/text/pen_step.h"

#include "graphics/fonts/font_data.h"
#include "graphics/fonts/font_records.h"

const tGlyph* GlyphOfChar(const tFont& font, u16 c) {
    if (c == 0) return nullptr;
    const u16 index = GlyphIndexOf(c);
    if (index >= font.glyphCount || font.glyphs[index].advance == -1) return nullptr;
    return &font.glyphs[index];
}

namespace {

i32 PartStep(const tFont& font, u16 c) {
    if (c == 0) return 0;
    const u16 index = GlyphIndexOf(c);
    // An index past the font's table reads as the lacking glyph.
    const tGlyph* glyph = index < font.glyphCount ? &font.glyphs[index] : nullptr;
    if (glyph && glyph->combining) return 0;
    const i32 advance = glyph ? glyph->advance : -1;
    return advance + font.spacing;
}

} // namespace

i32 PenStep(const tFont& font, u16 c) {
    u16 parts[2];
    const i32 n = DrawnParts(c, parts);
    i32 step = 0;
    for (i32 k = 0; k < n; ++k) step += PartStep(font, parts[k]);
    return step;
}

i32 LineStep(const tFont& font) { return font.height + font.lineGap - font.descent; }
