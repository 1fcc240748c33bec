// The fonts of the flasher's dial.
#pragma once

#include "kernel/types.h"

inline constexpr i32 kFlasherLabelFont = 14;    // scale labels, "Stopped", kHz
inline constexpr i32 kFlasherEndLabelFont = 16; // the label at the range's end
inline constexpr i32 kFlasherDepthFont = 21;    // the read-out, before fitting
