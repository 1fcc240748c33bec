// The blits whose source is a canvas named by resource handle: the source is looked up
// in the registry and read under the graphics server lock, so it cannot go meanwhile.
#pragma once

#include "kernel/handle.h"
#include "kernel/types.h"

class tCanvas;

// False when the handle names no canvas or nothing was copied.
bool DrawCanvasRegionOfHandle(tCanvas& canvas, i32 sx, i32 sy, i32 w, i32 h, i32 dx, i32 dy,
                              const tHandle& source, i32 zoom);
