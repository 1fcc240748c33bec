// The palette index of a colour, for drawers that have only the colour.
#pragma once

#include "kernel/types.h"

// packed: red in bits 0..7, green in 8..15, blue in 16..23. The first of the palette
// entries 0..187 (the colours below the sonar range) with the smallest sum of squared
// differences; an exact match ends the search.
u8 NearestPaletteIndex(u32 packed);
