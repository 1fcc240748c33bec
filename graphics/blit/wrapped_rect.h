// Wrap-around (toroidal) coordinates: a coordinate outside 0..size - 1 is brought into
// range by adding or subtracting the size as often as needed, and a rectangle that
// crosses the right or bottom edge splits into up to four rectangles.
#pragma once

#include "kernel/types.h"

struct tWrappedPart {
    i32 x = 0;
    i32 y = 0;
    i32 w = 0;
    i32 h = 0;
    i32 offsetX = 0; // where the part starts inside the whole rectangle
    i32 offsetY = 0;
};

// v brought into 0..size - 1 (size >= 1).
i32 WrapCoordinate(i64 v, i32 size);

// Splits the w x h rectangle at (x, y) over a width x height surface: the position is
// wrapped, the size limited to the surface's (a rectangle never covers a pixel twice),
// then cut at the right and bottom edges: the part at the position, the right part, the
// bottom part, the corner. Returns the number of parts (0 for an empty rectangle or
// surface); parts[] receives them.
i32 SplitWrappedRect(i64 x, i64 y, i64 w, i64 h, i32 width, i32 height, tWrappedPart parts[4]);
