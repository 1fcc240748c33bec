// What the column processor reads of the gain tables, by frequency index (0..4; another
// index reads entry 0).
#pragma once

#include "kernel/types.h"

f32 SurfaceGateLow(u32 frequency);    // the first low gate
f32 SurfaceGateHigh(u32 frequency);   // the second low gate
f32 SearchThreshold0(u32 frequency);  // band threshold 0
f32 BandValue(f32 span, u32 frequency, u32 preset);
