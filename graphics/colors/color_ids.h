// Colour ids: the names windows, controls and box styles give their colours. The active
// colour scheme maps an id to a palette index (graphics/colors/color_registry.inc lists
// every named id and its index per scheme).
#pragma once

#include "kernel/types.h"

inline constexpr u32 kColorIdCount = 225; // ids 0..224

enum tColorId : u32 {
#define FF_COLOR(name, id, user, day, alt, night) kColor##name = id,
#include "graphics/colors/color_registry.inc"
#undef FF_COLOR
};
