// Integer trigonometry for drawing: whole degrees in, 16.16 fixed point out, and an
// arctangent in eighths of a degree, both from small generated tables.
#pragma once

#include "kernel/types.h"

inline constexpr i32 kFixedOne = 65536; // 1.0 in 16.16

// Cosine and sine of whole degrees (any value) in 16.16 fixed point.
i32 CosDeg(i32 degrees);
i32 SinDeg(i32 degrees);

// Angle of the vector (x, y) in eighths of a degree, -1440..1440 (720 = 90 degrees).
i32 Atan2Deg8(i32 y, i32 x);
// The same in whole degrees (rounded toward minus infinity).
i32 Atan2Deg(i32 y, i32 x);
