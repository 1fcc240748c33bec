// Reading the committed font data in tests: the index list of tools/fontgen/charset.txt
// and the bits of a glyph.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "graphics/fonts/font_data.h"

// The text fonts hold every index; the numeric fonts only ASCII and Latin-1.
inline constexpr i32 kTextFontIds[] = {5, 6, 7, 9, 14, 15, 16};
inline constexpr i32 kNumericFontIds[] = {18, 19, 20, 21};

// The code point of index i + 1, for each line of the list.
inline std::vector<u16> ListedCharacters() {
    std::vector<u16> list;
    std::ifstream in(FF_CHARSET);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const u16 first = u16(std::stoul(line.substr(2, 4), nullptr, 16));
        const u16 last = line.size() > 6 ? u16(std::stoul(line.substr(10, 4), nullptr, 16)) : first;
        for (u32 c = first; c <= last; ++c) list.push_back(u16(c));
    }
    return list;
}

inline bool GlyphBit(const tFont& font, const tGlyph& glyph, i32 row, i32 column) {
    const u8* bits = font.bitmaps + glyph.bitmap;
    const u32 at = u32(row) * glyph.pitch + u32(column);
    return (bits[at / 8] >> (7 - at % 8)) & 1;
}

inline bool HaloBit(const tFont& font, const tGlyph& glyph, i32 row, i32 column) {
    const u8* bits = font.bitmaps + glyph.bitmap + u32(glyph.rows) * glyph.pitch / 8;
    const u32 at = u32(row) * glyph.haloPitch + u32(column);
    return (bits[at / 8] >> (7 - at % 8)) & 1;
}

inline bool IsListedMark(u16 c) {
    return (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) ||
           (c >= 0x0E47 && c <= 0x0E4E);
}
