// Text drawing, not drawn yet: these operations draw nothing until the text drawing lands.
#include "graphics/canvas/canvas.h"

void tCanvas::DrawText(i32, i32, u32, i32, const tString&) {}
void tCanvas::DrawTextWrapped(i32, i32, const tString&) {}
void tCanvas::DrawEditText(i32, i32, i32, i32, const tString&, u32, i32, i32, i32) {}
