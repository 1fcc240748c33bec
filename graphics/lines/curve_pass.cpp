/*
 * Paints the mirror images of each point that a circle or ellipse walk hands to Point, as single
 * pixels, spans across the curve or spans outside it. All output goes through Plot and Span, which
 * cut it to the clip rectangle copied when the pass was built. FillClipRows covers whole rows that
 * a walk does not reach.
 */
#include "graphics/lines/curve_pass.h"

#include <algorithm>

void tCurvePass::Plot(i64 x, i64 y) {
    if (x >= clip_.left && x <= clip_.right && y >= clip_.top && y <= clip_.bottom)
        canvas_.PutPixel(i32(x), i32(y), canvas_.Slot(kSlotDraw));
}

void tCurvePass::Span(i64 x0, i64 y, i64 x1) {
    if (y < clip_.top || y > clip_.bottom) return;
    if (x1 < x0) std::swap(x0, x1);
    x0 = std::max<i64>(x0, clip_.left);
    x1 = std::min<i64>(x1, clip_.right);
    // A span wholly beside the clip ends up reversed by the clamping and is dropped: 500..520
    // against a right edge of 479 becomes 500..479.
    if (x0 <= x1) canvas_.DrawHLineRaw(i32(x0), i32(y), i32(x1));
}

void tCurvePass::RingPoints(i64 x, i64 y, i64 inward) {
    // In the first octant y is the longer coordinate, so inward shortens y: (3, 10) with inward 1
    // gives (cx + 3, cy + 9) and, swapped, (cx + 9, cy + 3).
    if (octants_) {
        Plot(cx_ + x, cy_ + y - inward);
        Plot(cx_ - x, cy_ + y - inward);
        Plot(cx_ + x, cy_ - y + inward);
        Plot(cx_ - x, cy_ - y + inward);
        Plot(cx_ + y - inward, cy_ + x);
        Plot(cx_ + y - inward, cy_ - x);
        Plot(cx_ - y + inward, cy_ + x);
        Plot(cx_ - y + inward, cy_ - x);
    } else {
        Plot(cx_ + x - inward, cy_ + y);
        Plot(cx_ + x - inward, cy_ - y);
        Plot(cx_ - x + inward, cy_ + y);
        Plot(cx_ - x + inward, cy_ - y);
    }
}

// A span from an edge to the curve exists only while the curve lies inside that edge;
// beyond it the row is inside the curve there and nothing is painted.
void tCurvePass::OutsideSpans(i64 x, i64 y) {
    const i64 rows[2] = {cy_ + y, cy_ - y};
    for (const i64 row : rows) {
        if (cx_ - x >= clip_.left) Span(clip_.left, row, cx_ - x);
        if (cx_ + x <= clip_.right) Span(cx_ + x, row, clip_.right);
    }
}

void tCurvePass::Point(i64 x, i64 y) {
    switch (routine_) {
    case tCurveRoutine::kRing3:
        RingPoints(x, y, 2);
        [[fallthrough]];
    case tCurveRoutine::kRing2:
        RingPoints(x, y, 1);
        [[fallthrough]];
    case tCurveRoutine::kRing1:
        RingPoints(x, y, 0);
        break;
    case tCurveRoutine::kFilled:
        Span(cx_ - x, cy_ + y, cx_ + x);
        Span(cx_ - x, cy_ - y, cx_ + x);
        if (octants_) {
            Span(cx_ - y, cy_ + x, cx_ + y);
            Span(cx_ - y, cy_ - x, cx_ + y);
        }
        break;
    case tCurveRoutine::kOutside:
        OutsideSpans(x, y);
        if (octants_) OutsideSpans(y, x);
        break;
    }
}

void FillClipRows(tCanvas& canvas, i64 first, i64 last) {
    const tClipRect c = canvas.GetClipRect();
    first = std::max<i64>(first, c.top);
    // Clamping in 64 bits comes before the cast to i32, so far-off rows cannot wrap. A range
    // outside the clip paints nothing.
    last = std::min<i64>(last, c.bottom);
    for (i64 y = first; y <= last; ++y)
        canvas.DrawHLineRaw(c.left, i32(y), c.right);
}
