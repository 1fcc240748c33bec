// DrawRotatedTriangle: three points turned about an origin, filled and outlined.
#include "graphics/boxes/clipped_segment.h"
#include "graphics/boxes/triangle_rows.h"
#include "lib/math/trig_int.h"

namespace {

using i128 = __int128;

// (x c - y s) >> 16 + ox and (x s + y c) >> 16 + oy in 16.16, with c and s the cosine and
// sine times the scale; 128-bit products, as any i32 scale is taken.
tTrianglePoint Turn(i64 x, i64 y, i64 c, i64 s, const i16 origin[2]) {
    const i128 tx = (i128(x) * c - i128(y) * s) >> 16;
    const i128 ty = (i128(x) * s + i128(y) * c) >> 16;
    return {i64(tx) + origin[0], i64(ty) + origin[1]};
}

} // namespace

void tCanvas::DrawRotatedTriangle(const i16 points[6], i32 style, i32 degrees, i32 scale,
                                  const i16 origin[2], u32 /*extra*/) {
    if (!points || !origin) return;
    tTrianglePoint p[3];
    const i64 c = i64(CosDeg(degrees)) * scale;
    const i64 s = i64(SinDeg(degrees)) * scale;
    for (int i = 0; i < 3; ++i) {
        p[i] = {points[2 * i], points[2 * i + 1]};
        if (scale != 0) p[i] = Turn(p[i].x, p[i].y, c, s, origin);
    }
    const tPixelTarget target = tPixelTarget::Of(*this);
    const tClipRect clip = GetClipRect();
    if (style == 2 || style == 3 || style == 4) FillTriangleRows(target, clip, p, Slot(kSlotFill));
    if (style == 0 || style == 1 || style == 3 || style == 4) {
        for (int i = 0; i < 3; ++i) {
            const tTrianglePoint& a = p[i];
            const tTrianglePoint& b = p[(i + 1) % 3];
            DrawClippedSegment(*this, {a.x, a.y, b.x, b.y}, style == 1);
        }
    }
}
