// Palette indices with a fixed meaning in the start palette.
#pragma once

#include "kernel/types.h"

inline constexpr u32 kPaletteSize = 256;

inline constexpr u8 kPaletteBlack = 0;
inline constexpr u8 kPaletteLight = 7;  // grey 11
inline constexpr u8 kPaletteDark = 8;   // grey 4
inline constexpr u8 kPaletteWhite = 15;
inline constexpr u8 kPaletteNone = 255; // draws grey 0
// Indices 16..31 hold the grey ramp: index 16 + g is grey g.
inline constexpr u8 kPaletteRampFirst = 16;
constexpr u8 PaletteOfGrey(u32 grey) { return u8(kPaletteRampFirst + grey); }

// The sonar sets these entries for its echo colours; nothing else uses them.
inline constexpr u32 kSonarPaletteFirst = 188;
inline constexpr u32 kSonarPaletteLast = 252;
