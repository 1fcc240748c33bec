// Walking the pixels of a straight line (Bresenham), both ends included.
#pragma once

#include "kernel/types.h"

using tLineCallback = i32 (*)(void* context, i32 x, i32 y);
using tLineZCallback = i32 (*)(void* context, i32 x, i32 y, i32 z);

// Calls back once per pixel from (x0, y0) to (x1, y1); returns the last call's result.
// The pixels are 8-connected: max(|dx|, |dy|) + 1 calls.
i32 WalkLine(i32 x0, i32 y0, i32 x1, i32 y1, void* context, tLineCallback callback);

// The same walk while a third value runs evenly from z0 to z1.
i32 WalkLineInterpolated(i32 x0, i32 y0, i32 x1, i32 y1, i32 z0, i32 z1, void* context,
                         tLineZCallback callback);
