// Clipping a segment to a rectangle of inclusive edges, for the canvas's clip rectangle
// and for the bitmap's bounds. Intermediate products take 128 bits: the ends' differences
// reach 2^32 for i32 ends, and more for the transformed corners of shapes.
#pragma once

#include "kernel/types.h"

struct tClipBounds {
    i64 left;
    i64 top;
    i64 right;
    i64 bottom;
};

// False when both ends lie strictly beyond one edge.
bool SegmentMeetsBounds(const tClipBounds& b, i64 x0, i64 y0, i64 x1, i64 y1);

// Moves ends that lie beyond an edge onto it (x edges first, then y), dividing with
// truncation toward zero; false when nothing of the segment remains.
bool ClipSegment(const tClipBounds& b, i64& x0, i64& y0, i64& x1, i64& y1);
bool ClipSegment(const tClipBounds& b, i32& x0, i32& y0, i32& x1, i32& y1);
