// The names of the font ids: 28 names, ids 0..27, the last ending the list.
#pragma once

#include "kernel/types.h"

inline constexpr i32 kFontNameCount = 28;

// The name of a font id 0..27; null for any other id.
const char* FontIdName(i32 id);
