// Straight segments inside the clip rectangle, for the outlines of the shapes of this
// folder, whose corners may lie far outside any canvas once turned and scaled: the
// segment is cut to the clip rectangle first, then drawn as the canvas's own clipped line
// (line style 1 for 2-pixel edges, else 0).
#pragma once

#include "graphics/canvas/canvas.h"

struct tSegment {
    i64 x0, y0, x1, y1;
};

void DrawClippedSegment(tCanvas& canvas, tSegment s, bool doubled);
