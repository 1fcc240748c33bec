// DrawSplitBar: a bar in slot 0 with its two end parts in slot 5, each a row inside the
// clip rectangle (the ends of a row put in order).
#include "graphics/canvas/pixel_target.h"
#include "graphics/canvas/canvas.h"

void tCanvas::DrawSplitBar(i32 x0, i32 y, i32 xm, i32 x1) {
    if (x0 > x1) return;
    const tPixelTarget target = tPixelTarget::Of(*this);
    const tClipRect clip = GetClipRect();
    const i64 half = (i64(x1) - xm) / 2;
    if (xm > x0) FillClippedRow(target, clip, x0, y, x1, Slot(kSlotDraw));
    if (xm > x0) FillClippedRow(target, clip, x0, y, x0 + half, Slot(kSlotFill));
    if (xm <= x1) FillClippedRow(target, clip, x1 - half, y, x1, Slot(kSlotFill));
}
