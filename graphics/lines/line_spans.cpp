// Horizontal and vertical spans: raw (bounded by the bitmap only) and clipped.
#include "graphics/canvas/canvas.h"
#include "graphics/canvas/pixel_target.h"

#include <algorithm>

// The raw spans and FillRectBounds are the bitmap-bounded fill of the canvas's pixels.
void tCanvas::DrawHLineRaw(i32 x0, i32 y, i32 x1) {
    // A span is a rectangle one row high with both ends included.
    FillTargetRect(tPixelTarget::Of(*this), x0, y, x1, y, state_.slots[kSlotDraw]);
}

void tCanvas::DrawVLineRaw(i32 x, i32 y0, i32 y1) {
    FillTargetRect(tPixelTarget::Of(*this), x, y0, x, y1, state_.slots[kSlotDraw]);
}

void tCanvas::DrawHLine(i32 x0, i32 y, i32 x1) {
    const tClipRect& c = state_.clip;
    if (y < c.top || y > c.bottom) return;
    // The ends may come in either order, but the clamping needs them sorted. With clip 10..99, a
    // span from 150 to 120 becomes 120..99, which is empty and draws nothing.
    if (x1 < x0) std::swap(x0, x1);
    x0 = std::max<i32>(x0, c.left);
    x1 = std::min<i32>(x1, c.right);
    if (x0 <= x1) DrawHLineRaw(x0, y, x1);
}

void tCanvas::DrawVLine(i32 x, i32 y0, i32 y1) {
    const tClipRect& c = state_.clip;
    if (x < c.left || x > c.right) return;
    if (y1 < y0) std::swap(y0, y1);
    y0 = std::max<i32>(y0, c.top);
    y1 = std::min<i32>(y1, c.bottom);
    if (y0 <= y1) DrawVLineRaw(x, y0, y1);
}

// DrawHLine takes its colour from the draw slot, so the slot is lent the value and then restored
// for later drawing.
void tCanvas::DrawHLineColor(i32 x0, i32 y, i32 x1, u8 value, u32) {
    const u8 saved = state_.slots[kSlotDraw];
    state_.slots[kSlotDraw] = value;
    DrawHLine(x0, y, x1);
    state_.slots[kSlotDraw] = saved;
}

// Takes the value directly, passing by both the draw slot and the clip rectangle.
void tCanvas::FillRectBounds(i32 x0, i32 y0, i32 x1, i32 y1, u8 value, u32) {
    FillTargetRect(tPixelTarget::Of(*this), x0, y0, x1, y1, value);
}
