// Straight segments inside the clip rectangle, for the outlines of the shapes of this
// folder: the segment is clipped edge by edge (an end beyond an edge moved onto it, with
// 128-bit products so that no coordinate pair can overflow), then walked pixel by pixel.
#pragma once

#include "graphics/boxes/pixel_target.h"
#include "graphics/canvas/canvas.h"

struct tSegment {
    i64 x0, y0, x1, y1;
};

// False when nothing of the segment lies inside the clip (both ends strictly beyond one
// edge, or nothing left after moving the ends); else the ends now lie inside it.
bool ClipSegment(const tClipRect& clip, tSegment& s);

// The clipped segment in value, 1 pixel wide, or with `doubled` 2 pixels (the pixel right
// of a steep segment's, else the one below, while inside the clip).
void DrawClippedSegment(const tPixelTarget& target, const tClipRect& clip, tSegment s,
                        u8 value, bool doubled);
