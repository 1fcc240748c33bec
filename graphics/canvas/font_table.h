// The unit's font table: 27 font ids, each naming a font record or none.
//
// Ids 5, 6, 7, 9 (plain), 14, 15, 16 (bold) and 18..21 (bold numerals) hold the built-in
// fonts of graphics/fontdata/; the others hold none.
#pragma once

#include "kernel/types.h"

inline constexpr i32 kFontCount = 27;

struct tFont; // the font record (graphics/fonts/font_records.h)

// The font of id 0..26, or null when the id has none or lies outside the table.
const tFont* FontTableEntry(i32 id);
