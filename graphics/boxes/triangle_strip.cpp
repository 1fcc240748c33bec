// FillTriangleStrip: each three consecutive (x, y, value) vertices make a triangle, its
// edges walked in 26.6 fixed point for x and value; each row's span is shaded from the
// one edge's value to the other's. A triangle with a corner outside the bitmap is skipped.
#include "graphics/canvas/pixel_target.h"
#include "graphics/canvas/canvas.h"

#include <algorithm>

namespace {

struct tShadedPoint {
    i64 x, y, value;
};

// x and value of the edge p..q at row y, in 26.6.
struct tEdgeAt {
    i64 x, value;
};
tEdgeAt EdgeAt(const tShadedPoint& p, const tShadedPoint& q, i64 y) {
    if (q.y == p.y) return {p.x << 6, p.value << 6};
    const i64 dy = q.y - p.y;
    const i64 xStep = ((q.x - p.x) << 6) / dy;
    const i64 vStep = ((q.value - p.value) << 6) / dy;
    return {(p.x << 6) + xStep * (y - p.y), (p.value << 6) + vStep * (y - p.y)};
}

i64 Whole(i64 fixed) {
    return fixed >= 0 ? (fixed + 32) >> 6 : -((-fixed + 32) >> 6);
}

void ShadeSpan(const tPixelTarget& target, i64 y, tEdgeAt a, tEdgeAt b) {
    if (b.x < a.x) std::swap(a, b);
    const i64 first = Whole(a.x);
    const i64 last = Whole(b.x);
    for (i64 x = first; x <= last; ++x) {
        const i64 value = last == first ? a.value
                                        : a.value + (b.value - a.value) * (x - first) /
                                                        (last - first);
        PutTargetPixel(target, x, y, u8(Whole(value)));
    }
}

void ShadeTriangle(const tPixelTarget& target, tShadedPoint v[3]) {
    std::stable_sort(v, v + 3, [](const tShadedPoint& a, const tShadedPoint& b) {
        return a.y < b.y;
    });
    for (i64 y = v[0].y; y <= v[2].y; ++y) {
        const tEdgeAt along = EdgeAt(v[0], v[2], y);
        const tEdgeAt across = y < v[1].y ? EdgeAt(v[0], v[1], y) : EdgeAt(v[1], v[2], y);
        ShadeSpan(target, y, along, across);
    }
}

} // namespace

void tCanvas::FillTriangleStrip(const i32* vertices, i32 count) {
    if (!vertices || count < 3) return;
    const tPixelTarget target = tPixelTarget::Of(*this);
    for (i32 i = 0; i + 2 < count; ++i) {
        tShadedPoint v[3];
        bool inside = true;
        for (int k = 0; k < 3; ++k) {
            const i32* t = vertices + 3 * (i + k);
            v[k] = {t[0], t[1], t[2] & 0xFF};
            inside = inside && target.Contains(t[0], t[1]);
        }
        if (inside) ShadeTriangle(target, v);
    }
}
