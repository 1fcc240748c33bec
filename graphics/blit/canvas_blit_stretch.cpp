// Row-stretched copies between canvases that wrap at both canvases' edges.
#include "graphics/canvas/canvas.h"

bool tCanvas::StretchCanvasRegion(i32, i32, i32, i32, i32, i32, const tCanvas&, i32, i32) { return false; }
