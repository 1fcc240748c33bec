/*
 * Cuts a segment to the canvas's clip rectangle in 64-bit coordinates, then narrows what remains
 * for DrawLine; an empty remainder draws nothing.
 */
#include "graphics/boxes/clipped_segment.h"

#include "graphics/lines/segment_clip.h"

void DrawClippedSegment(tCanvas& canvas, tSegment s, bool doubled) {
    const tClipRect clip = canvas.GetClipRect();
    const tClipBounds bounds{clip.left, clip.top, clip.right, clip.bottom};
    if (!ClipSegment(bounds, s.x0, s.y0, s.x1, s.y1)) return;
    canvas.DrawLine(i32(s.x0), i32(s.y0), i32(s.x1), i32(s.y1), doubled ? 1 : 0, true, 0);
}
