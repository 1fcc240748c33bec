#include "graphics/boxes/clipped_segment.h"

#include "lib/geometry_line.h"

namespace {

using i128 = __int128;

// a + b * c / d, truncating toward zero; the result lies between the segment's ends.
i64 MulDiv(i64 a, i64 b, i64 c, i64 d) {
    return a + i64(i128(b) * c / d);
}

bool Rejected(const tClipRect& clip, const tSegment& s) {
    return (s.x0 < clip.left && s.x1 < clip.left) || (s.x0 > clip.right && s.x1 > clip.right) ||
           (s.y0 < clip.top && s.y1 < clip.top) || (s.y0 > clip.bottom && s.y1 > clip.bottom);
}

struct tPlotContext {
    const tPixelTarget* target;
    const tClipRect* clip;
    u8 value;
    bool doubled;
    bool steep;
};

i32 Plot(void* context, i32 x, i32 y) {
    const tPlotContext& c = *static_cast<const tPlotContext*>(context);
    PutTargetPixel(*c.target, x, y, c.value);
    if (c.doubled) {
        if (c.steep) {
            if (x < c.clip->right) PutTargetPixel(*c.target, i64(x) + 1, y, c.value);
        } else if (y < c.clip->bottom) {
            PutTargetPixel(*c.target, x, i64(y) + 1, c.value);
        }
    }
    return 0;
}

} // namespace

bool ClipSegment(const tClipRect& clip, tSegment& s) {
    if (Rejected(clip, s)) return false;
    // Along x: the ends differ in x whenever one lies beyond a vertical edge and the
    // segment was not rejected.
    if (s.x0 < clip.left) {
        s.y0 = MulDiv(s.y1, -(s.y1 - s.y0), s.x1 - clip.left, s.x1 - s.x0);
        s.x0 = clip.left;
        if (Rejected(clip, s)) return false;
    }
    if (s.x1 < clip.left) {
        s.y1 = MulDiv(s.y0, -(s.x0 - clip.left), s.y1 - s.y0, s.x1 - s.x0);
        s.x1 = clip.left;
        if (Rejected(clip, s)) return false;
    }
    if (s.x0 > clip.right) {
        s.y0 = MulDiv(s.y1, clip.right - s.x1, s.y1 - s.y0, s.x1 - s.x0);
        s.x0 = clip.right;
        if (Rejected(clip, s)) return false;
    }
    if (s.x1 > clip.right) {
        s.y1 = MulDiv(s.y0, clip.right - s.x0, s.y1 - s.y0, s.x1 - s.x0);
        s.x1 = clip.right;
        if (Rejected(clip, s)) return false;
    }
    if (s.y0 < clip.top) {
        s.x0 = MulDiv(s.x1, -(s.x1 - s.x0), s.y1 - clip.top, s.y1 - s.y0);
        s.y0 = clip.top;
        if (Rejected(clip, s)) return false;
    }
    if (s.y1 < clip.top) {
        s.x1 = MulDiv(s.x0, -(s.y0 - clip.top), s.x1 - s.x0, s.y1 - s.y0);
        s.y1 = clip.top;
        if (Rejected(clip, s)) return false;
    }
    if (s.y0 > clip.bottom) {
        s.x0 = MulDiv(s.x1, clip.bottom - s.y1, s.x1 - s.x0, s.y1 - s.y0);
        s.y0 = clip.bottom;
        if (Rejected(clip, s)) return false;
    }
    if (s.y1 > clip.bottom) {
        s.x1 = MulDiv(s.x0, clip.bottom - s.y0, s.x1 - s.x0, s.y1 - s.y0);
        s.y1 = clip.bottom;
        if (Rejected(clip, s)) return false;
    }
    return true;
}

void DrawClippedSegment(const tPixelTarget& target, const tClipRect& clip, tSegment s,
                        u8 value, bool doubled) {
    if (!ClipSegment(clip, s)) return;
    const i64 dx = s.x1 > s.x0 ? s.x1 - s.x0 : s.x0 - s.x1;
    const i64 dy = s.y1 > s.y0 ? s.y1 - s.y0 : s.y0 - s.y1;
    tPlotContext context{&target, &clip, value, doubled, dy > dx};
    // Inside the clip every coordinate fits an i16.
    WalkLine(i32(s.x0), i32(s.y0), i32(s.x1), i32(s.y1), &context, &Plot);
}
