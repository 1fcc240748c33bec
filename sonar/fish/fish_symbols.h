// The six fish symbols: image group 1, indexes 0..5, growing in size. The built-in art
// holds them at twice the size the chart views draw them.
#pragma once

#include "kernel/types.h"
#include "sonar/fish/fish_tracker.h"

inline constexpr i32 kFishSymbolGroup = 1;

// The drawn (half) size of symbol i (0..5); zero outside or when the art is missing.
tFishSymbolSize FishSymbolDrawnSize(i32 i);
// Registers the six symbols in image group 1 at half their built-in size (chart-view
// creation). Built from the built-in art each time, so calling it again changes nothing.
// False when an image could not be stored.
bool BuildFishSymbols();
