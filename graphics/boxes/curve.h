// Catmull-Rom curves.
#pragma once

#include "kernel/types.h"

struct tCurvePoint {
    i32 x, y;
};

// The point at parameter t (0..1) of the segment from p1 to p2 with the neighbours p0 and
// p3: each coordinate 0.5 (2 p1 + (p2 - p0) t + (2 p0 - 5 p1 + 4 p2 - p3) t^2 +
// (3 (p1 - p2) + p3 - p0) t^3), truncated toward zero.
void CatmullRomPoint(f32 t, const tCurvePoint& p0, const tCurvePoint& p1, const tCurvePoint& p2,
                     const tCurvePoint& p3, tCurvePoint* out);
