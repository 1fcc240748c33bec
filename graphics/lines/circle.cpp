// Circles: the midpoint walk of the first octant with an integer decision variable,
// eight styles of ring, disc and outside fill.
#include "graphics/canvas/canvas.h"
#include "graphics/lines/curve_pass.h"
#include "kernel/interrupt.h"

namespace {

// Styles 4 to 7 name only the fill here; DrawCircle adds their rim in a second walk. Unlisted
// styles give the one-pixel ring.
tCurveRoutine CircleRoutine(i32 style) {
    switch (style) {
    case 1:
        return tCurveRoutine::kRing2;
    case 2:
        return tCurveRoutine::kRing3;
    case 3:
    case 4:
    case 5:
        return tCurveRoutine::kFilled;
    case 6:
    case 7:
        return tCurveRoutine::kOutside;
    default:
        return tCurveRoutine::kRing1;
    }
}

// The sign of d decides whether y steps in with x. For r = 3, d starts at -3 and the points are
// (0, 3), (1, 3) and, after d reaches 3 and y drops, (2, 2).
void WalkCircle(tCanvas& canvas, i64 cx, i64 cy, i64 r, tCurveRoutine routine) {
    tCurvePass pass(canvas, cx, cy, routine, true);
    i64 d = 3 - 2 * r;
    i64 x = 0;
    i64 y = r;
    while (x < y) {
        pass.Point(x, y);
        if (d >= 0) {
            d += 4 * (x - y) + 10;
            --y;
        } else {
            d += 4 * x + 6;
        }
        ++x;
        if ((x & 255) == 0) PreemptionPoint();
    }
    // The diagonal point is passed once, and only if the walk lands on it. With r = 0 this is the
    // centre; with r = 1 the walk ends at (1, 0) and nothing is added.
    if (x == y) pass.Point(x, y);
}

} // namespace

void tCanvas::DrawCircle(i32 cx_, i32 cy_, i32 r_, i32 style) {
    if (r_ < 0 || r_ > kMaxCurveRadius) return;
    const i64 cx = cx_, cy = cy_, r = r_;
    const tClipRect c = state_.clip;
    const bool outside = style == 6 || style == 7;
    if (cx - r > c.right || cx + r < c.left || cy - r > c.bottom || cy + r < c.top) {
        if (outside) {
            WithDrawColor(*this, state_.slots[kSlotFill],
                          [&] { FillClipRows(*this, c.top, i64(c.bottom) - 1); });
        }
        return;
    }
    const tCurveRoutine routine = CircleRoutine(style);
    if (style >= 3 && style <= 7) {
        WithDrawColor(*this, state_.slots[kSlotFill], [&] {
            // The walk paints only rows cy - r to cy + r, so the clip rows beyond them are filled
            // here.
            if (outside) {
                FillClipRows(*this, c.top, cy - r - 1);
                FillClipRows(*this, cy + r, c.bottom);
            }
            WalkCircle(*this, cx, cy, r, routine);
        });
    } else {
        WalkCircle(*this, cx, cy, r, routine);
    }
    // Drawn after WithDrawColor has restored slot 0, so the rim has the draw colour and lies over
    // the fill.
    if (style == 4 || style == 6) WalkCircle(*this, cx, cy, r, tCurveRoutine::kRing1);
    if (style == 5 || style == 7) WalkCircle(*this, cx, cy, r, tCurveRoutine::kRing2);
}
