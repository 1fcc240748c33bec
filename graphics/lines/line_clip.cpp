// The clip tests of lines against the canvas's clip rectangle.
#include "graphics/canvas/canvas.h"
#include "graphics/lines/segment_clip.h"

namespace {

tClipBounds BoundsOf(const tClipRect& c) {
    return tClipBounds{c.left, c.top, c.right, c.bottom};
}

} // namespace

bool tCanvas::LineMeetsClip(i32 x0, i32 y0, i32 x1, i32 y1) const {
    return SegmentMeetsBounds(BoundsOf(state_.clip), x0, y0, x1, y1);
}

bool tCanvas::ClipLine(i32& x0, i32& y0, i32& x1, i32& y1) const {
    return ClipSegment(BoundsOf(state_.clip), x0, y0, x1, y1);
}
