// Style 13: the current image tiled over the box from its top-left corner, its pixels
// copied as they are (value 1 too; at 8 bpp as their grey-ramp indices), the last tiles
// cut at the box's right and bottom edges. Only the part inside the bitmap is visited and
// written.
#include "graphics/boxes/box_styles.h"

#include "kernel/interrupt.h"

#include <algorithm>

void PaintTiles(tBoxPainter& p) {
    const tByteMatrix* tile = p.Canvas().CurrentImage();
    if (!tile || !tile->HasPixels() || tile->width < 1 || tile->height < 1) return;
    const tPixelTarget& target = p.Target();
    const i64 left = std::max<i64>(p.x0, 0);
    const i64 right = std::min<i64>(p.x1, i64(target.width) - 1);
    const i64 top = std::max<i64>(p.y0, 0);
    const i64 bottom = std::min<i64>(p.y1, i64(target.height) - 1);
    if (left > right || top > bottom) return;
    const i64 tw = tile->width;
    const i64 th = tile->height;
    const i64 firstColumn = (left - p.x0) % tw;
    i64 ty = (top - p.y0) % th;
    for (i64 y = top; y <= bottom; ++y) {
        i64 tx = firstColumn;
        for (i64 x = left; x <= right; ++x) {
            PutTargetPixel(target, x, y, TargetValueOfGrey(target, tile->Get(i32(tx), i32(ty))));
            if (++tx == tw) tx = 0;
        }
        if (++ty == th) ty = 0;
        PreemptionPoint();
    }
}
