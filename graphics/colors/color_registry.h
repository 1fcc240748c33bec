// The colour schemes made from the colour-id registry (color_registry.inc).
#pragma once

#include "graphics/colors/color_ids.h"

inline constexpr u32 kFixedSchemeCount = 3;

struct tColorRow {
    const char* name;
    u32 id;
    const char* user;
    u8 index[kFixedSchemeCount]; // palette index in schemes 0, 1 and 2
};

// The registry's rows in id order.
extern const tColorRow kColorRows[];
extern const u32 kColorRowCount;

// Schemes 0-2: palette index by colour id; ids without a row are 255.
struct tFixedSchemes {
    u8 rows[kFixedSchemeCount][kColorIdCount];
};
extern const tFixedSchemes kFixedSchemes;

// The three ids that render as image values 1, 2 and 3 (palette indices 17, 18, 19).
inline constexpr u32 kImageValueColors[3] = {kColorImageTransparent, kColorImageSlot0, kColorImageSlot5};
