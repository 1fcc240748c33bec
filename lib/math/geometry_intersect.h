// Intersections of lines and circles in integer coordinates (computed in single
// precision, results truncated toward zero).
#pragma once

#include "kernel/types.h"

// Points where the infinite line through (x0, y0) and (x1, y1) meets the circle: 0, 1
// (tangent) or 2, written to (ax, ay) and (bx, by). Two equal points define no line: 0.
i32 IntersectLineCircle(i32 x0, i32 y0, i32 x1, i32 y1, i32 cx, i32 cy, i32 r, i32* ax, i32* ay,
                        i32* bx, i32* by);

enum : i32 {
    kCirclesApart = 0,
    kCirclesTouch = 1,
    kCirclesCross = 2,
    kCirclesNested = 3,      // one inside the other, the first not larger by 1 or more
    kCirclesFirstEncloses = 4, // one inside the other, r1 - r2 >= 1
};

// How two circles meet; with 1 or 2 the points are written to (ax, ay) and (bx, by).
i32 IntersectCircles(i32 x1, i32 y1, i32 r1, i32 x2, i32 y2, i32 r2, i32* ax, i32* ay, i32* bx,
                     i32* by);
