// DrawCurve: a Catmull-Rom curve through a point list, joined by clipped 1-pixel segments.
#include "graphics/boxes/curve.h"

#include "graphics/boxes/clipped_segment.h"
#include "lib/math/math_round.h"

#include <algorithm>

namespace {

// More points a segment than any screen needs; a larger count is cut to it.
inline constexpr i32 kMaxCurveSteps = 1024;

i32 Coordinate(f32 t, f32 a, f32 b, f32 c, f32 d) {
    const f32 t2 = t * t;
    const f32 t3 = t2 * t;
    const f32 v = 0.5f * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                          (3 * (b - c) + d - a) * t3);
    return TruncateToInt(f64(v));
}

} // namespace

void CatmullRomPoint(f32 t, const tCurvePoint& p0, const tCurvePoint& p1, const tCurvePoint& p2,
                     const tCurvePoint& p3, tCurvePoint* out) {
    if (!out) return;
    out->x = Coordinate(t, f32(p0.x), f32(p1.x), f32(p2.x), f32(p3.x));
    out->y = Coordinate(t, f32(p0.y), f32(p1.y), f32(p2.y), f32(p3.y));
}

// The control points of the end segments: an open curve repeats its end points, a closed
// one (first point = last point) takes its neighbours across the join.
void tCanvas::DrawCurve(const i16* points, i32 count, i32 steps, f32 /*tension*/) {
    if (!points || count < 4) return;
    steps = std::clamp(steps, 1, kMaxCurveSteps);
    const auto at = [points](i32 i) { return tCurvePoint{points[2 * i], points[2 * i + 1]}; };
    const bool closed = points[0] == points[2 * (count - 1)] &&
                        points[1] == points[2 * (count - 1) + 1];
    const auto control = [&](i32 i) {
        if (i < 0) return closed ? at(count - 2) : at(0);
        if (i >= count) return closed ? at(1) : at(count - 1);
        return at(i);
    };
    tCurvePoint last = at(0);
    const auto joinTo = [&](const tCurvePoint& next) {
        DrawClippedSegment(*this, {last.x, last.y, next.x, next.y}, false);
        last = next;
    };
    for (i32 i = 0; i + 1 < count; ++i) {
        for (i32 j = 1; j <= steps; ++j) {
            tCurvePoint next;
            CatmullRomPoint(f32(j) / f32(steps), control(i - 1), at(i), at(i + 1), control(i + 2),
                            &next);
            joinTo(next);
        }
    }
}
