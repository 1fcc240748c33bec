// Whole rows: stretched copies from another bitmap, and zooming a band of rows in place.
#include "graphics/blit/canvas_planes.h"
#include "graphics/blit/value_map.h"
#include "kernel/interrupt.h"

#include <algorithm>

void tCanvas::StretchRows(i32 dx, i32 dy, const tByteMatrix& source, i32 sx, i32 sy, i32 w,
                          i32 rows, i32 n, i32 d) {
    const tPixelPlane dst = PlaneOf(*this);
    tArray<u8> snapshot;
    const tPixelPlane src = SourcePlaneOf(*this, source, snapshot);
    if (!dst.HasPixels() || !src.HasPixels() || w <= 0 || rows <= 0) return;
    if (d <= 0 || n < d || sy >= src.height) return; // only ratios of at least 1
    // 16.16 source rows a destination row; at least 65536.
    const u64 step = (u64(n) << 16) / u64(d);
    const tPixelWindow clip = ClipWindowOf(*this);
    tPaletteGreys palette;
    if (src.bpp8 && !dst.bpp8) ReadPaletteGreys(palette);
    // Only the destination rows inside the clip (k below 2^33, step below 2^47: the
    // product needs more than 64 bits).
    const i64 first = std::max<i64>(0, clip.top - dy);
    const i64 last = std::min<i64>(i64(rows) - 1, clip.bottom - dy);
    for (i64 k = first; k <= last; ++k) {
        const unsigned __int128 offset = ((unsigned __int128)(k) * step) >> 16;
        if (offset >= u64(i64(src.height) - sy)) break; // sy < height here, see above
        const i64 srcRow = i64(sy) + i64(offset);
        tCopyRect r;
        if (ClipCopy(dx, i64(dy) + k, sx, srcRow, w, 1, clip, WholePlane(src), r))
            CopyPlain(dst, src, r, &palette);
    }
}

void tCanvas::ZoomRows(i32 bandTop, i32 bandBottom, i32 n, i32 d) {
    const tPixelPlane plane = PlaneOf(*this);
    if (!plane.HasPixels() || n < 1 || d < 1) return;
    const i32 top = std::max(bandTop, 0);
    const i32 bottom = std::min(bandBottom, plane.height - 1);
    if (bottom < top) return;
    const i64 rows = i64(bottom) - top + 1;
    // Destination row k of the band shows band row k x d / n (the accumulator's row):
    // at or above k when enlarging, so rows go bottom-up; at or below it when reducing,
    // so top-down. Either way a row is read before it is overwritten.
    const bool enlarging = n > d;
    tPreemptionPacer pacer; // the copies go a row at a time, each too short to pace itself
    for (i64 i = 0; i < rows; ++i) {
        pacer.Row(u32(plane.width));
        const i64 k = enlarging ? rows - 1 - i : i;
        const i64 from = k * d / n;
        const i32 row = top + i32(k);
        if (from >= rows) {
            FillPlaneRect(plane, 0, row, plane.width, 1, Slot(kSlotFill));
        } else if (from != k) {
            CopyPlain(plane, plane, tCopyRect{0, row, 0, top + i32(from), plane.width, 1}, nullptr);
        }
    }
}
