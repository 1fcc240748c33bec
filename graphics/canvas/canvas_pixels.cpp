// The plot primitive: single pixels in the canvas's own layout.
#include "graphics/canvas/canvas.h"

#include "graphics/colors/palette_indices.h"

void tCanvas::PutPixel(i32 x, i32 y, u8 value) {
    if (!bitmap_.HasPixels() || !bitmap_.Contains(x, y)) return;
    bitmap_.Put(x, y, value);
}

u8 tCanvas::GetPixel(i32 x, i32 y) const {
    if (!bitmap_.HasPixels() || !bitmap_.Contains(x, y)) return 0;
    return bitmap_.Get(x, y);
}

void tCanvas::SetPixel(i32 x, i32 y) {
    if (state_.clip.Contains(x, y)) PutPixel(x, y, state_.slots[kSlotDraw]);
}

// The tile's own size bounds the read (x AND (w - 1) < w for any x); the bitmap bounds
// the write, as the pattern ignores the clip rectangle. The tile's 4-bit values go onto
// an 8-bpp canvas as their grey-ramp palette indices.
void tCanvas::PlotPattern(i32 x, i32 y) {
    const tByteMatrix* tile = state_.image.Get();
    if (!tile || !tile->HasPixels() || tile->width < 1 || tile->height < 1) return;
    const u8 value = tile->Get(x & (tile->width - 1), y & (tile->height - 1));
    if (value != kPixelTransparent) PutPixel(x, y, Is8bpp() ? PaletteOfGrey(value) : value);
}
