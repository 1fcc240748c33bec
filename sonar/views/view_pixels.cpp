/*
 * Reads and fills an 8-bpp canvas directly through its pixel pointer, stride and size. A canvas
 * that fails the constructor's checks leaves the pointer null, and both fills then return at once.
 */
#include "sonar/views/view_pixels.h"

#include "graphics/canvas/canvas.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/server/graphics_server.h"
#include "kernel/interrupt.h"

#include <algorithm>
#include <cstring>

tViewPixels::tViewPixels(tCanvas* canvas) {
    if (!canvas || !canvas->Is8bpp() || !canvas->PixelData() || canvas->Width() < 1 || canvas->Height() < 1) return;
    data_ = canvas->PixelData() + canvas->PixelBase();
    stride_ = canvas->Bitmap().stride;
    width_ = canvas->Width();
    height_ = canvas->Height();
}

tViewPixels tViewPixels::Of(const tHandle& canvas) { return tViewPixels(CanvasOfHandle(canvas)); }

void tViewPixels::FillColumn(i32 x, i32 y, i32 rows, u8 value) const {
    if (!Valid()) return;
    x = WrapColumn(x);
    y = WrapRow(y);
    // Without this cap the second loop could run past the canvas's last row.
    if (rows > height_) rows = height_;
    // Down to the canvas's last row, then on from its first.
    const i32 first = std::min(rows, height_ - y);
    u8* p = data_ + stride_ * u32(y) + u32(x);
    for (i32 i = 0; i < first; ++i, p += stride_) *p = value;
    // With height 100, y 90 and 30 rows, the first loop fills rows 90 to 99 and the second rows 0
    // to 19.
    p = data_ + u32(x);
    for (i32 i = first; i < rows; ++i, p += stride_) *p = value;
}

void tViewPixels::Fill(u8 value) const {
    if (!Valid()) return;
    for (i32 y = 0; y < height_; ++y) {
        // Cleared row by row, so stride bytes beyond the width stay untouched.
        std::memset(data_ + stride_ * u32(y), value, u32(width_));
        if ((y & 63) == 63) PreemptionPoint();
    }
}

tServerMutex& GraphicsLock() { return GraphicsServer().Lock(); }
