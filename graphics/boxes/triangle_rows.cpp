#include "graphics/boxes/triangle_rows.h"

#include "kernel/interrupt.h"

#include <algorithm>

namespace {

using i128 = __int128;

// x of the edge from p to q at row y, in 8.8 as a walk of whole-row steps gives it, rounded
// to a whole pixel with halves away from zero. A level edge gives p's x (the middle
// corner's, on a flat bottom).
i64 EdgeX(const tTrianglePoint& p, const tTrianglePoint& q, i64 y) {
    if (q.y == p.y) return p.x;
    const i128 step = (i128(q.x - p.x) * 256) / (q.y - p.y);
    const i128 fixed = i128(p.x) * 256 + step * (y - p.y);
    return i64(fixed >= 0 ? (fixed + 128) >> 8 : -((-fixed + 128) >> 8));
}

} // namespace

void FillTriangleRows(const tPixelTarget& target, const tClipRect& clip,
                      const tTrianglePoint corners[3], u8 value) {
    tTrianglePoint v[3] = {corners[0], corners[1], corners[2]};
    std::stable_sort(v, v + 3, [](const tTrianglePoint& a, const tTrianglePoint& b) {
        return a.y < b.y;
    });
    const tTrianglePoint &top = v[0], &middle = v[1], &bottom = v[2];
    const i64 first = std::max<i64>(top.y, clip.top);
    const i64 last = std::min<i64>(bottom.y, clip.bottom);
    if (top.y == bottom.y) { // all on one row
        if (first <= last) {
            const i64 a = std::min({top.x, middle.x, bottom.x});
            const i64 b = std::max({top.x, middle.x, bottom.x});
            FillClippedRow(target, clip, a, top.y, b, value);
        }
        return;
    }
    for (i64 y = first; y <= last; ++y) {
        const i64 along = EdgeX(top, bottom, y);
        const i64 across = y < middle.y ? EdgeX(top, middle, y) : EdgeX(middle, bottom, y);
        FillClippedRow(target, clip, along, y, across, value);
        if (((y - first) & 63) == 63) PreemptionPoint();
    }
}
