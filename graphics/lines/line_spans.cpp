// Horizontal and vertical spans: raw (bounded by the bitmap only) and clipped.
#include "graphics/canvas/canvas.h"

#include "kernel/interrupt.h"

#include <algorithm>
#include <cstring>

void tCanvas::DrawHLineRaw(i32 x0, i32 y, i32 x1) {
    if (x1 < x0 || !bitmap_.HasPixels() || y < 0 || y >= Height()) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, Width() - 1);
    if (x1 < x0) return;
    const u8 value = state_.slots[kSlotDraw];
    u8* row = bitmap_.data.Get() + size_t(bitmap_.stride) * u32(y);
    if (bitmap_.is8bpp) {
        std::memset(row + x0, value, size_t(x1 - x0 + 1));
        return;
    }
    // Nibbles at the odd start and the even end, whole bytes of two pixels between.
    if (x0 & 1) tByteMatrix::PutNibble(row, u32(x0++), value);
    if (x0 <= x1 && !(x1 & 1)) tByteMatrix::PutNibble(row, u32(x1--), value);
    if (x0 < x1) {
        const u8 pair = u8(((value & 0x0F) << 4) | (value & 0x0F));
        std::memset(row + x0 / 2, pair, size_t((x1 - x0 + 1) / 2));
    }
}

void tCanvas::DrawVLineRaw(i32 x, i32 y0, i32 y1) {
    if (y1 < y0 || !bitmap_.HasPixels() || x < 0 || x >= Width()) return;
    y0 = std::max(y0, 0);
    y1 = std::min(y1, Height() - 1);
    const u8 value = state_.slots[kSlotDraw];
    for (i32 y = y0; y <= y1; ++y)
        bitmap_.Put(x, y, value);
}

void tCanvas::DrawHLine(i32 x0, i32 y, i32 x1) {
    const tClipRect& c = state_.clip;
    if (y < c.top || y > c.bottom) return;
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

void tCanvas::DrawHLineColor(i32 x0, i32 y, i32 x1, u8 value, u32) {
    const u8 saved = state_.slots[kSlotDraw];
    state_.slots[kSlotDraw] = value;
    DrawHLine(x0, y, x1);
    state_.slots[kSlotDraw] = saved;
}

void tCanvas::FillRectBounds(i32 x0, i32 y0, i32 x1, i32 y1, u8 value, u32) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, Width() - 1);
    y1 = std::min(y1, Height() - 1);
    if (x1 < x0 || y1 < y0) return;
    const u8 saved = state_.slots[kSlotDraw];
    state_.slots[kSlotDraw] = value;
    for (i32 y = y0; y <= y1; ++y) {
        DrawHLineRaw(x0, y, x1);
        if ((y & 63) == 63) PreemptionPoint();
    }
    state_.slots[kSlotDraw] = saved;
}
