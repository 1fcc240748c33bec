// One pass of a circle or an ellipse: the point routine called for every point (x, y)
// the curve's walk makes, mirrored about the centre. Circles mirror the first octant
// (x, y) into eight points; ellipses mirror four ways only. Every pixel and span is
// clipped to the clip rectangle; coordinates are 64-bit, so an extreme centre plus a
// radius never overflows.
#pragma once

#include "graphics/canvas/canvas.h"

enum class tCurveRoutine {
    kRing1,   // the curve's pixels
    kRing2,   // and one pixel toward the centre
    kRing3,   // and one and two pixels toward the centre
    kFilled,  // spans across the curve
    kOutside, // spans from the curve out to the clip's left and right edges
};

class tCurvePass {
public:
    tCurvePass(tCanvas& canvas, i64 cx, i64 cy, tCurveRoutine routine, bool octants)
        : canvas_(canvas), clip_(canvas.GetClipRect()), cx_(cx), cy_(cy), routine_(routine),
          octants_(octants) {}

    void Point(i64 x, i64 y);

private:
    void RingPoints(i64 x, i64 y, i64 inward);
    void Plot(i64 x, i64 y);
    void Span(i64 x0, i64 y, i64 x1);
    void OutsideSpans(i64 x, i64 y);

    tCanvas& canvas_;
    tClipRect clip_;
    i64 cx_;
    i64 cy_;
    tCurveRoutine routine_;
    bool octants_;
};

// Runs draw() with colour slot 0 holding `value`, then puts slot 0 back.
template <typename Draw>
void WithDrawColor(tCanvas& canvas, u8 value, Draw draw) {
    const u8 saved = canvas.Slot(kSlotDraw);
    canvas.SetColorSlot(kSlotDraw, value);
    draw();
    canvas.SetColorSlot(kSlotDraw, saved);
}

// Clip rows first .. last (clamped to the clip) from the clip's left to its right edge.
void FillClipRows(tCanvas& canvas, i64 first, i64 last);
