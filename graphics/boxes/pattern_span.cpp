// FillPatternSpan: a row of the current image repeated from (0, 0), inside the bitmap.
#include "graphics/canvas/pixel_target.h"
#include "graphics/canvas/canvas.h"

#include <algorithm>

void tCanvas::FillPatternSpan(i32 x0, i32 y, i32 x1) {
    const tByteMatrix* tile = CurrentImage();
    if (!tile || !tile->HasPixels() || tile->width < 1 || tile->height < 1) return;
    if (y < 0 || y >= Height()) return;
    // Starting at 0 keeps x % width non-negative: x0 = -3, x1 = 6 with a 4-wide tile reads tile
    // columns 0, 1, 2, 3, 0, 1.
    const i64 first = std::max<i64>(x0, 0);
    // Widened before the subtraction so that the lowest i32 x1 cannot overflow; x1 <= x0 leaves
    // the loop empty.
    const i64 last = std::min<i64>(i64(x1) - 1, Width() - 1);
    const tPixelTarget target = tPixelTarget::Of(*this);
    const i32 ty = y % tile->height;
    for (i64 x = first; x <= last; ++x) {
        const u8 value = tile->Get(i32(x % tile->width), ty);
        if (value != kPixelTransparent)
            PutTargetPixel(target, x, y, TargetValueOfGrey(target, value));
    }
}
