// Row-stretched copies between canvases that wrap at both canvases' edges (the sonar's
// chart views are rings of columns and rows).
#include "graphics/blit/canvas_planes.h"

namespace {

i32 Wrap(i64 v, i32 size) {
    const i64 r = v % size;
    return i32(r < 0 ? r + size : r);
}

} // namespace

bool tCanvas::StretchCanvasRegion(i32 sx, i32 sy, i32 w, i32 rows, i32 dx, i32 dy, const tCanvas& source,
                                  i32 n, i32 d) {
    const tPixelPlane from = PlaneOf(source);
    const tPixelPlane to = PlaneOf(*this);
    // 8 bpp both (a row is then a run of bytes); a copy within one canvas is StretchRows's.
    if (&source == this || !from.bpp8 || !to.bpp8 || !from.HasPixels() || !to.HasPixels()) return false;
    if (w < 1 || rows < 1 || n < 1 || d < 1) return false;
    // At most one pass over each canvas.
    w = std::min({w, from.width, to.width});
    rows = std::min(rows, to.height);
    const i32 firstSourceColumn = Wrap(sx, from.width);
    const i32 firstColumn = Wrap(dx, to.width);
    tPreemptionPacer pacer;
    for (i32 k = 0; k < rows; ++k) {
        pacer.Row(u32(w));
        const i32 srcRow = Wrap(i64(sy) + i64(k) * n / d, from.height);
        const i32 dstRow = Wrap(i64(dy) + k, to.height);
        const u8* s = from.data + from.Index(0, srcRow);
        u8* t = to.data + to.Index(0, dstRow);
        i32 sc = firstSourceColumn;
        i32 tc = firstColumn;
        for (i32 i = 0; i < w; ++i) {
            t[tc] = s[sc];
            if (++sc == from.width) sc = 0;
            if (++tc == to.width) tc = 0;
        }
    }
    return true;
}
