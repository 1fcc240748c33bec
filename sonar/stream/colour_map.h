// The map from sample values to palette indexes of one band.
#pragma once

#include "kernel/types.h"

// Palette indexes of the sonar colours: 188 one colour, 189..204 sixteen, 205..252 48.
inline constexpr i32 kSonarPaletteFirst = 188;
inline constexpr i32 kSonarPaletteLast = 252;
inline constexpr i32 kSonarPaletteSize = kSonarPaletteLast - kSonarPaletteFirst + 1;

// map[i] = lo + trunc((i - colourLine) x k), k = ((hi - lo + 1) / scale) x 255 / (255 -
// colourLine) as a float, limited to lo..hi. The colour line is taken as at most 254 and
// the scale as at least 1, so that neither divisor is 0.
void MakeColourMap(u8 map[256], i32 lo, i32 hi, i32 colourLine, i32 scale);
