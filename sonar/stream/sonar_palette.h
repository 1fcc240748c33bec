// The sonar colours of palette indexes 188..252 taken from a colour table.
#pragma once

#include "kernel/types.h"
#include "sonar/stream/colour_map.h"
#include "sonar/stream/colour_tables.h"

// Single tables: entry j (0..64) takes the colour at position j x 255 / 64. Three-band
// tables: 188 the first band's first colour, 189..204 the third band's colours at
// j x 255 / 16, 205..252 the second band's at j x 255 / 48.
void SonarPaletteOf(const tColourTable& table, bool threeBands, u8 rgb[kSonarPaletteSize][3]);

// Writes them to the current scheme's palette through the graphics package.
void WriteSonarPalette(const u8 rgb[kSonarPaletteSize][3]);
