/*
 * Solves both meetings in f32 and hands the points to Store, which truncates them to i32. The line
 * solver is a quadratic in the position t along the line; the circle solver finds where the common
 * chord cuts the line between the centres and steps off it at right angles. Output points are
 * written only when a meeting is found; otherwise the caller's variables keep their values.
 */
#include "lib/math/geometry_intersect.h"

#include <cmath>

#include "lib/math/math_round.h"

namespace {

i32 Truncate(f32 v) { return TruncateToInt(static_cast<f64>(v)); }

void Store(f32 x, f32 y, i32* outX, i32* outY) {
    *outX = Truncate(x);
    *outY = Truncate(y);
}

} // namespace

i32 IntersectLineCircle(i32 x0, i32 y0, i32 x1, i32 y1, i32 cx, i32 cy, i32 r, i32* ax, i32* ay,
                        i32* bx, i32* by) {
    const f32 dx = static_cast<f32>(x1) - static_cast<f32>(x0);
    const f32 dy = static_cast<f32>(y1) - static_cast<f32>(y0);
    const f32 fx = static_cast<f32>(x0) - static_cast<f32>(cx);
    const f32 fy = static_cast<f32>(y0) - static_cast<f32>(cy);
    const f32 fr = static_cast<f32>(r);
    const f32 a = dx * dx + dy * dy;
    if (!(a > 0.0f)) return 0;
    const f32 b = 2.0f * (dx * fx + dy * fy);
    const f32 c = fx * fx + fy * fy - fr * fr;
    const f32 disc = b * b - 4.0f * a * c;
    if (disc < 0.0f || disc != disc) return 0;
    if (disc == 0.0f) {
        const f32 t = -b / (2.0f * a);
        Store(static_cast<f32>(x0) + t * dx, static_cast<f32>(y0) + t * dy, ax, ay);
        *bx = *ax;
        *by = *ay;
        return 1;
    }
    const f32 root = std::sqrt(disc);
    // t runs from 0 at (x0, y0) to 1 at (x1, y1), so the first point is the one further along that
    // direction. Line (0,0)-(10,0) with centre (5,0), r 3: a 100, b -100, c 16, root 60, so t1 0.8
    // gives x 8 and t2 0.2 gives x 2.
    const f32 t1 = (-b + root) / (2.0f * a);
    const f32 t2 = (-b - root) / (2.0f * a);
    Store(static_cast<f32>(x0) + t1 * dx, static_cast<f32>(y0) + t1 * dy, ax, ay);
    Store(static_cast<f32>(x0) + t2 * dx, static_cast<f32>(y0) + t2 * dy, bx, by);
    return 2;
}

i32 IntersectCircles(i32 x1, i32 y1, i32 r1, i32 x2, i32 y2, i32 r2, i32* ax, i32* ay, i32* bx,
                     i32* by) {
    const f32 dx = static_cast<f32>(x2) - static_cast<f32>(x1);
    const f32 dy = static_cast<f32>(y2) - static_cast<f32>(y1);
    const f32 fr1 = static_cast<f32>(r1);
    const f32 fr2 = static_cast<f32>(r2);
    const f32 d = std::sqrt(dx * dx + dy * dy);
    if (fr1 + fr2 < d) return kCirclesApart;
    // Concentric circles (d = 0) count as nested; they have no single crossing to report.
    if (d < std::fabs(fr1 - fr2) || d == 0.0f) {
        return fr1 - fr2 >= 1.0f ? kCirclesFirstEncloses : kCirclesNested;
    }
    if (!(d > 0.0f) || d != d) return kCirclesApart;
    // Signed distance from the first centre to the chord. Centres (0,0) and (6,0), both radii 5: a
    // 3, h 4, points (3,4) and (3,-4).
    const f32 a = (d * d + fr1 * fr1 - fr2 * fr2) / (2.0f * d);
    const f32 h2 = fr1 * fr1 - a * a;
    // Rounding can leave h2 just below zero when the circles touch; its root would be NaN.
    const f32 h = h2 > 0.0f ? std::sqrt(h2) : 0.0f;
    const f32 mx = static_cast<f32>(x1) + a * dx / d;
    const f32 my = static_cast<f32>(y1) + a * dy / d;
    Store(mx - h * dy / d, my + h * dx / d, ax, ay);
    Store(mx + h * dy / d, my - h * dx / d, bx, by);
    // Judged after truncation, so two close crossings that land on the same integer point count as
    // a touch.
    return (*ax == *bx && *ay == *by) ? kCirclesTouch : kCirclesCross;
}
