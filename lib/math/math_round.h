// Rounding and integer roots.
#pragma once

#include "kernel/types.h"

// Half away from zero, saturating at the i32 limits; NaN gives 0. The float form rounds
// value + 0.5 to a float before truncating, as the unit always did.
i32 RoundToInt(f32 value);
i32 RoundToInt(f64 value);
i32 RoundFloatToInt(f32 value);
i32 RoundDoubleToInt(f64 value);

// Truncation toward zero, saturating at the i32 limits; NaN gives 0.
i32 TruncateToInt(f64 value);

// The square root rounded to the nearest integer.
u32 SqrtToInt(u32 value);
// The rounded length of (dx, dy); 0x7FFFFFFF when either is outside -32768..32767.
i32 Hypot16(i32 dx, i32 dy);
