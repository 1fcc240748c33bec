// What the box styles draw with: the box's corners as i64 (so that x1 - 1 or y0 + 12 of
// an extreme box cannot overflow), its rows, columns and fills bounded by the bitmap (the
// clip rectangle does not bound them), its single pixels bounded by the clip rectangle,
// and the colours of the canvas's slots and of the active scheme's colour ids.
//
// Rows and columns are this folder's own spans, drawn straight into the bitmap in the
// canvas's layout.
#pragma once

#include "graphics/canvas/pixel_target.h"
#include "graphics/canvas/canvas.h"

class tBoxPainter {
public:
    tBoxPainter(tCanvas& canvas, const tPixelTarget& target, i32 x0, i32 y0, i32 x1, i32 y1)
        : x0(x0), y0(y0), x1(x1), y1(y1), canvas_(canvas), target_(target) {}

    const i64 x0, y0, x1, y1;
    i64 Height() const { return y1 - y0 + 1; }
    i64 Width() const { return x1 - x0 + 1; }

    u8 Slot(u32 slot) const { return canvas_.Slot(slot); }
    // Slot 0 := the active scheme's value of the colour id (a grey level, or at 8 bpp a
    // palette index), which it gives back.
    u8 Id(u32 colorId) {
        canvas_.SetSchemeColor(i32(kSlotDraw), i32(colorId));
        return canvas_.Slot(kSlotDraw);
    }

    // Row y, columns a..b (nothing when b < a).
    void Row(i64 y, i64 a, i64 b, u8 value) const { FillTargetRect(target_, a, y, b, y, value); }
    // Column x, rows a..b (nothing when b < a).
    void Column(i64 x, i64 a, i64 b, u8 value) const {
        FillTargetRect(target_, x, a, x, b, value);
    }
    void Fill(i64 xa, i64 ya, i64 xb, i64 yb, u8 value) const {
        FillTargetRect(target_, xa, ya, xb, yb, value);
    }
    // A pixel inside the clip rectangle.
    void Pixel(i64 x, i64 y, u8 value) const {
        const tClipRect clip = canvas_.GetClipRect();
        if (x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom)
            PutTargetPixel(target_, x, y, value);
    }
    // A pixel inside the bitmap.
    void Raw(i64 x, i64 y, u8 value) const { PutTargetPixel(target_, x, y, value); }

    // The box's last row when y lies below it (fixed-height parts of short boxes).
    i64 NotBelow(i64 y) const { return y > y1 ? y1 : y; }

    const tCanvas& Canvas() const { return canvas_; }
    const tPixelTarget& Target() const { return target_; }

private:
    tCanvas& canvas_;
    const tPixelTarget target_;
};
