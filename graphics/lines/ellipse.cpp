// Ellipses: the two-region integer walk (region 1 from (rx, 0) while the curve is
// steeper than 45 degrees, region 2 from (0, ry)), seven styles, four-way symmetry.
#include "graphics/canvas/canvas.h"
#include "graphics/lines/curve_pass.h"
#include "kernel/interrupt.h"

namespace {

// Style 5 takes the default single ring, which DrawEllipse runs in the fill colour.
tCurveRoutine EllipseRoutine(i32 style) {
    switch (style) {
    case 1:
        return tCurveRoutine::kRing2;
    case 2:
        return tCurveRoutine::kRing3;
    case 3:
    case 4:
        return tCurveRoutine::kFilled;
    case 6:
        return tCurveRoutine::kOutside;
    default:
        return tCurveRoutine::kRing1;
    }
}

// Radii up to kMaxCurveRadius keep every product below 2^56.
void WalkEllipse(tCanvas& canvas, i64 cx, i64 cy, i64 rx, i64 ry, tCurveRoutine routine) {
    // With false the pass mirrors four ways only, as x and y cannot be swapped when the radii
    // differ.
    tCurvePass pass(canvas, cx, cy, routine, false);
    if (rx == 0 && ry == 0) { // both regions would stand still: the centre alone
        pass.Point(0, 0);
        return;
    }
    const i64 twoRx2 = 2 * rx * rx;
    const i64 twoRy2 = 2 * ry * ry;
    u32 steps = 0;

    // error holds ry²x² + rx²y² - rx²ry² for the current point, and xChange and yChange are what
    // the next step in x or y adds to it. For rx = 2, ry = 1, region 1 passes (2, 0) and stops;
    // region 2 passes (0, 1) and (1, 1).
    i64 x = rx, y = 0;
    i64 xChange = ry * ry * (1 - 2 * rx), yChange = rx * rx, error = 0;
    i64 stopX = twoRy2 * rx, stopY = 0;
    // stopX is 2·ry²·x and stopY is 2·rx²·y. They cross where the curve reaches 45 degrees, and
    // from there y steps alone would leave gaps.
    while (stopX >= stopY) {
        pass.Point(x, y);
        ++y;
        stopY += twoRx2;
        error += yChange;
        yChange += twoRx2;
        // x steps in only when that brings error nearer to zero.
        if (2 * error + xChange > 0) {
            --x;
            stopX -= twoRy2;
            error += xChange;
            xChange += twoRy2;
        }
        if ((++steps & 255) == 0) PreemptionPoint();
    }

    // Region 2 starts afresh from the top with x and y in exchanged roles, so every running value
    // is set again; only steps carries on.
    x = 0;
    y = ry;
    xChange = ry * ry;
    yChange = rx * rx * (1 - 2 * ry);
    error = 0;
    stopX = 0;
    stopY = twoRx2 * ry;
    while (stopX <= stopY) {
        pass.Point(x, y);
        ++x;
        stopX += twoRy2;
        error += xChange;
        xChange += twoRy2;
        if (2 * error + yChange > 0) {
            --y;
            stopY -= twoRx2;
            error += yChange;
            yChange += twoRx2;
        }
        if ((++steps & 255) == 0) PreemptionPoint();
    }
}

} // namespace

void tCanvas::DrawEllipse(i32 cx_, i32 cy_, i32 rx_, i32 ry_, i32 style) {
    // Both radii are bounded before the walk, whose 64-bit products depend on that limit.
    if (rx_ < 0 || ry_ < 0 || rx_ > kMaxCurveRadius || ry_ > kMaxCurveRadius) return;
    const i64 cx = cx_, cy = cy_, rx = rx_, ry = ry_;
    const tClipRect c = state_.clip;
    if (cx - rx > c.right || cx + rx < c.left || cy - ry > c.bottom || cy + ry < c.top) {
        if (style == 6) {
            WithDrawColor(*this, state_.slots[kSlotFill],
                          [&] { FillClipRows(*this, c.top, i64(c.bottom) - 1); });
        }
        return;
    }
    const tCurveRoutine routine = EllipseRoutine(style);
    if (style >= 3 && style <= 6) {
        WithDrawColor(*this, state_.slots[kSlotFill], [&] {
            if (style == 6) {
                FillClipRows(*this, c.top, cy - ry - 1);
                FillClipRows(*this, cy + ry, i64(c.bottom) - 1);
            }
            WalkEllipse(*this, cx, cy, rx, ry, routine);
        });
    } else {
        WalkEllipse(*this, cx, cy, rx, ry, routine);
    }
    // The rim needs its own walk, after slot 0 is back to the draw colour.
    if (style == 4 || style == 6) WalkEllipse(*this, cx, cy, rx, ry, tCurveRoutine::kRing1);
}
