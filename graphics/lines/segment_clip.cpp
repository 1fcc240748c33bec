#include "graphics/lines/segment_clip.h"

namespace {

// a * b / c, truncated toward zero; c is never 0 where it is called.
i64 MulDiv(i64 a, i64 b, i64 c) {
    return i64(static_cast<__int128>(a) * b / c);
}

} // namespace

bool SegmentMeetsBounds(const tClipBounds& b, i64 x0, i64 y0, i64 x1, i64 y1) {
    return !((x0 < b.left && x1 < b.left) || (x0 > b.right && x1 > b.right) ||
             (y0 < b.top && y1 < b.top) || (y0 > b.bottom && y1 > b.bottom));
}

bool ClipSegment(const tClipBounds& b, i64& x0, i64& y0, i64& x1, i64& y1) {
    if (!SegmentMeetsBounds(b, x0, y0, x1, y1)) return false;
    // A move happens only while the other end is not beyond the same edge, so the
    // divisor is never 0, and the moved end lies between the two.
    if (x0 < b.left) {
        y0 = y1 - MulDiv(y1 - y0, x1 - b.left, x1 - x0);
        x0 = b.left;
        if (!SegmentMeetsBounds(b, x0, y0, x1, y1)) return false;
    }
    if (x1 < b.left) {
        y1 = y0 - MulDiv(x0 - b.left, y1 - y0, x1 - x0);
        x1 = b.left;
        if (!SegmentMeetsBounds(b, x0, y0, x1, y1)) return false;
    }
    if (x0 > b.right) {
        y0 = y1 + MulDiv(b.right - x1, y1 - y0, x1 - x0);
        x0 = b.right;
        if (!SegmentMeetsBounds(b, x0, y0, x1, y1)) return false;
    }
    if (x1 > b.right) {
        y1 = y0 + MulDiv(b.right - x0, y1 - y0, x1 - x0);
        x1 = b.right;
        if (!SegmentMeetsBounds(b, x0, y0, x1, y1)) return false;
    }
    if (y0 < b.top) {
        x0 = x1 - MulDiv(x1 - x0, y1 - b.top, y1 - y0);
        y0 = b.top;
        if (!SegmentMeetsBounds(b, x0, y0, x1, y1)) return false;
    }
    if (y1 < b.top) {
        x1 = x0 - MulDiv(y0 - b.top, x1 - x0, y1 - y0);
        y1 = b.top;
        if (!SegmentMeetsBounds(b, x0, y0, x1, y1)) return false;
    }
    if (y0 > b.bottom) {
        x0 = x1 + MulDiv(b.bottom - y1, x1 - x0, y1 - y0);
        y0 = b.bottom;
        if (!SegmentMeetsBounds(b, x0, y0, x1, y1)) return false;
    }
    if (y1 > b.bottom) {
        x1 = x0 + MulDiv(b.bottom - y0, x1 - x0, y1 - y0);
        y1 = b.bottom;
        if (!SegmentMeetsBounds(b, x0, y0, x1, y1)) return false;
    }
    return true;
}

bool ClipSegment(const tClipBounds& b, i32& x0_, i32& y0_, i32& x1_, i32& y1_) {
    i64 x0 = x0_, y0 = y0_, x1 = x1_, y1 = y1_;
    if (!ClipSegment(b, x0, y0, x1, y1)) return false;
    // The moved ends lie between the given ones: they fit 32 bits.
    x0_ = i32(x0);
    y0_ = i32(y0);
    x1_ = i32(x1);
    y1_ = i32(y1);
    return true;
}
