/*
 * Brings a position into the surface by remainder, then cuts the rectangle at the far edges. Parts
 * are stored without gaps, so parts[1] is the bottom part when only the bottom edge is crossed.
 */
#include "graphics/blit/wrapped_rect.h"

#include <algorithm>

i32 WrapCoordinate(i64 v, i32 size) {
    if (v >= 0 && v < size) return i32(v);
    // The remainder keeps the sign of v: for -3 and size 10 it is -3, and adding 10 gives 7.
    const i64 m = v % size;
    return i32(m < 0 ? m + size : m);
}

i32 SplitWrappedRect(i64 x, i64 y, i64 w, i64 h, i32 width, i32 height, tWrappedPart parts[4]) {
    if (w <= 0 || h <= 0 || width <= 0 || height <= 0) return 0;
    const i32 x0 = WrapCoordinate(x, width);
    const i32 y0 = WrapCoordinate(y, height);
    const i32 ww = i32(std::min<i64>(w, width));
    const i32 hh = i32(std::min<i64>(h, height));
    // Columns and rows before and after the edge.
    const i32 w1 = std::min(ww, width - x0);
    const i32 h1 = std::min(hh, height - y0);
    // Width 10, x0 8, ww 5: w1 is 2 and w2 is 3, drawn from column 0 with offsetX 2.
    const i32 w2 = ww - w1;
    const i32 h2 = hh - h1;
    i32 n = 0;
    parts[n++] = tWrappedPart{x0, y0, w1, h1, 0, 0};
    if (w2 > 0) parts[n++] = tWrappedPart{0, y0, w2, h1, w1, 0};
    if (h2 > 0) parts[n++] = tWrappedPart{x0, 0, w1, h2, 0, h1};
    if (w2 > 0 && h2 > 0) parts[n++] = tWrappedPart{0, 0, w2, h2, w1, h1};
    return n;
}
