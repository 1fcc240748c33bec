// The embedded font files of graphics/fontdata/ (made by tools/fontgen) and the shared
// character map.
#pragma once

#include <cstddef>

#include "graphics/fonts/font_records.h"

// Reads a font file into a record whose pointers reach into the file; false for a file that
// is short, has the wrong magic, or whose glyph bitmaps run past its block.
bool ReadFontFile(const u8* data, std::size_t size, tFont& font);

// The embedded font of an id, or null for an id without one (every id outside 0..26 too).
const tFont* EmbeddedFont(i32 id);

// The shared character map: 65,536 little-endian u16 glyph indices.
extern const u8* const kCharacterMap;

// The glyph index of a 16-bit character code; 0 for a character no font draws.
inline u16 GlyphIndexOf(u16 code) {
    const u8* entry = kCharacterMap + 2 * std::size_t(code);
    return u16(entry[0] | entry[1] << 8);
}
