#include "sonar/fish/fish_symbols.h"

tFishSymbolSize FishSymbolDrawnSize(i32) { return {}; }

bool BuildFishSymbols() { return true; }
