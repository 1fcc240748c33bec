// The screen the service windows cover: 480 x 480 pixels, and the size word of a window
// over all of it (width | height << 16).
#pragma once

#include "kernel/types.h"

inline constexpr i32 kServiceScreenSide = 480;
inline constexpr u32 kServiceFullScreenSize = u32(kServiceScreenSide) | u32(kServiceScreenSide) << 16;
