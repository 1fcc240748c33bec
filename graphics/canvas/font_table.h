// The unit's font table: 27 font ids, each naming a font record or none.
//
// The fonts themselves come with the text drawing; until then every entry is empty, so
// selecting any font id keeps the canvas's current font.
#pragma once

#include "kernel/types.h"

inline constexpr i32 kFontCount = 27;

struct tFont; // the font record (glyphs and metrics)

// The font of id 0..26, or null when the id has none or lies outside the table.
const tFont* FontTableEntry(i32 id);
