// Styled lines over the line walker: seven plotters, the fill rows of styles 5 and 6,
// and the single-point plots of dashed and 2 x 2 lines.
#include "graphics/canvas/canvas.h"
#include "graphics/lines/segment_clip.h"
#include "kernel/interrupt.h"
#include "lib/math/geometry_line.h"

#include <algorithm>

namespace {

// DrawLine checks its range against kStyleFillLeft, so that must stay the largest value. The thick
// names count pixels across the line: value 3 is four pixels wide.
enum : i32 {
    kStyleThin = 0,
    kStyleTwo = 1,
    kStyleThree = 2,
    kStyleFour = 3,
    kStyleDashed = 4,
    kStyleFillRight = 5,
    kStyleFillLeft = 6,
};

// The thick styles reach two pixels past the walked point; a line bounded by the bitmap
// keeps that margin so its thick pixels inside the bitmap stay.
inline constexpr i64 kBitmapMargin = 2;

// Carries one line's state through the walker's untyped context pointer. lastY starts at -1, so a
// first point with y of 0 or more counts as a new row.
struct tLineWalk {
    tCanvas* canvas;
    i32 style;
    bool steep;
    i32 lastY;
    u32 points;
};

// Flat lines thicken in y, steep ones in x. A flat kStyleFour line at (10, 20) covers rows 19 to
// 22. The clip limits the added pixels even when DrawLine runs unclipped.
void PlotThick(tCanvas& canvas, const tClipRect& c, i32 x, i32 y, bool steep, i32 style) {
    const u8 value = canvas.Slot(kSlotDraw);
    if (style == kStyleFour) {
        if (steep) {
            // The edge is inclusive: with right 99, x = 97 still reaches 99 and x = 98 adds
            // nothing here.
            if (x + 1 < c.right) canvas.PutPixel(x + 2, y, value);
        } else if (y + 1 < c.bottom) {
            canvas.PutPixel(x, y + 2, value);
        }
    }
    canvas.PutPixel(x, y, value);
    if (steep) {
        if (x < c.right) canvas.PutPixel(x + 1, y, value);
        if (style != kStyleTwo && x > c.left) canvas.PutPixel(x - 1, y, value);
    } else {
        if (y < c.bottom) canvas.PutPixel(x, y + 1, value);
        if (style != kStyleTwo && y > c.top) canvas.PutPixel(x, y - 1, value);
    }
}

i32 PlotLinePoint(void* context, i32 x, i32 y) {
    tLineWalk& walk = *static_cast<tLineWalk*>(context);
    tCanvas& canvas = *walk.canvas;
    const tClipRect c = canvas.GetClipRect();
    switch (walk.style) {
    case kStyleTwo:
    case kStyleThree:
    case kStyleFour:
        PlotThick(canvas, c, x, y, walk.steep, walk.style);
        break;
    case kStyleDashed:
        canvas.PlotDashStep(x, y);
        break;
    case kStyleFillRight:
    case kStyleFillLeft:
        // The first point of a row fills it as far as the clip edge, and later points add single
        // pixels. They matter when the walk moves away from the filled side: after (10, 5) fills
        // 10..99, (9, 5) extends the row.
        if (y == walk.lastY) {
            canvas.PutPixel(x, y, canvas.Slot(kSlotDraw));
        } else {
            if (walk.style == kStyleFillRight && x <= c.right) canvas.DrawHLineRaw(x, y, c.right);
            if (walk.style == kStyleFillLeft && c.left <= x) canvas.DrawHLineRaw(c.left, y, x);
            walk.lastY = y;
        }
        break;
    default:
        canvas.PutPixel(x, y, canvas.Slot(kSlotDraw));
        break;
    }
    // Every 256th point offers a preemption point, so a long line doesn't hold the processor
    // throughout.
    if ((++walk.points & 255) == 0) PreemptionPoint();
    return 0;
}

// Style 6 fills left of the line within the clip, style 5 right of it: the rows above
// the upper end and from the lower end down to the row above the clip's bottom.
void FillBesideLine(tCanvas& canvas, i32 style, i32 x0, i32 y0, i32 x1, i32 y1) {
    const tClipRect c = canvas.GetClipRect();
    const bool firstIsUpper = y0 <= y1;
    const i32 upperX = firstIsUpper ? x0 : x1;
    const i32 upperY = firstIsUpper ? y0 : y1;
    const i32 lowerX = firstIsUpper ? x1 : x0;
    const i32 lowerY = firstIsUpper ? y1 : y0;
    auto row = [&](i32 y, i32 x) {
        if (style == kStyleFillLeft) {
            canvas.DrawHLineRaw(c.left, y, x);
        } else {
            canvas.DrawHLineRaw(x, y, c.right);
        }
    };
    // With clip rows 0..99 and style 5 from (10, 20) to (50, 60), rows 0..19 start at x = 10 and
    // rows 60..98 at x = 50. PlotLinePoint fills the rows between.
    for (i32 y = c.top; y < upperY; ++y)
        row(y, upperX);
    for (i32 y = lowerY; y < c.bottom; ++y)
        row(y, lowerX);
}

// Sets the lowest onRun bits: 3 gives 7. Shifting a 32-bit value by 32 is undefined, hence the
// separate case.
u32 OnRunBits(u32 onRun) {
    return onRun >= 32 ? 0xFFFFFFFFu : (1u << onRun) - 1;
}

} // namespace

void tCanvas::DrawLine(i32 x0, i32 y0, i32 x1, i32 y1, i32 style, bool clip, u32) {
    if (style < 0 || style > kStyleFillLeft) style = kStyleThin;
    // The fill keeps to one side of the direction of travel, so upward and level lines swap left
    // and right. This must precede clipping, which can level a line: (0, 0) to (1000, 1) cut at x
    // = 99 ends at (99, 0).
    if (y0 >= y1) {
        if (style == kStyleFillRight) {
            style = kStyleFillLeft;
        } else if (style == kStyleFillLeft) {
            style = kStyleFillRight;
        }
    }
    if (clip) {
        if (!ClipLine(x0, y0, x1, y1)) return;
        if (style == kStyleFillRight || style == kStyleFillLeft)
            FillBesideLine(*this, style, x0, y0, x1, y1);
    } else {
        // Unclipped lines are bounded by the bitmap: only the part near it is walked.
        const tClipBounds bitmap{-kBitmapMargin, -kBitmapMargin, Width() - 1 + kBitmapMargin,
                                 Height() - 1 + kBitmapMargin};
        if (!ClipSegment(bitmap, x0, y0, x1, y1)) return;
    }
    const i64 dx = i64(x1) - x0;
    const i64 dy = i64(y1) - y0;
    tLineWalk walk{this, style, (dy < 0 ? -dy : dy) > (dx < 0 ? -dx : dx), -1, 0};
    WalkLine(x0, y0, x1, y1, &walk, &PlotLinePoint);
    // Takes back the last point's turn, so a line that continues from this end starts on the same
    // dash bit.
    if (style == kStyleDashed) TurnDashBack();
}

void tCanvas::PlotDashStep(i32 x, i32 y) {
    tDashPattern& dash = state_.dash;
    // The reload comes before the plot, so this point already uses the new bits. Length 8 and
    // onRun 3 give bits 7 and countdown 5; a countdown of 0 leaves the bits just rotating.
    if (dash.countdown > 0 && --dash.countdown == 0) {
        dash.bits = OnRunBits(dash.onRun);
        dash.countdown = i32(dash.length - dash.onRun);
    }
    if (dash.bits & 1) {
        dash.bits = (dash.bits >> 1) | dash.rotationMask;
        PutPixel(x, y, state_.slots[kSlotDraw]);
    } else {
        dash.bits >>= 1;
        const u8 gap = state_.slots[kSlotDashGap];
        if (gap != kPixelTransparent) PutPixel(x, y, gap);
    }
}

// Undoes one right turn of PlotDashStep: with rotationMask 8, bits 3 step to 9, and this makes 19,
// whose low four bits are 3 again.
void tCanvas::TurnDashBack() {
    tDashPattern& dash = state_.dash;
    dash.bits = (dash.bits << 1) + ((dash.bits & dash.rotationMask) ? 1 : 0);
}

void tCanvas::PlotDashed(i32 x, i32 y) {
    if ((state_.dash.bits & 1) && state_.clip.Contains(x, y))
        PutPixel(x, y, state_.slots[kSlotDraw]);
    // The pattern turns even for a clipped or unset point, so dashes keep their place along the
    // outline.
    TurnDashBack();
}

void tCanvas::PlotBlock(i32 x, i32 y) {
    SetPixel(x, y);
    if (x < Width()) SetPixel(x + 1, y);
    if (y < Height()) {
        SetPixel(x, y + 1);
        if (x < Width()) SetPixel(x + 1, y + 1);
    }
}
