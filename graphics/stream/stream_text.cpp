// The stream's text drawing.
#include "graphics/stream/graphic_stream.h"

#include "graphics/canvas/canvas.h"

// Forwards text drawing to the stream's canvas, if there is one. Wrapped text also needs the
// canvas to be enabled. The two edit-text calls share one canvas operation and differ in the form
// they pass.
void tGraphicStream::DrawText(i32 x, i32 y, u32 flags, i32 rotate, const tString& text) {
    if (tCanvas* c = Canvas()) c->DrawText(x, y, flags, rotate, text);
}

void tGraphicStream::DrawTextAtPoint(const tIntPoint& point, const tString& text) {
    DrawText(point.x, point.y, 0, 0, text);
}

void tGraphicStream::DrawTextWrapped(i32 x, i32 y, const tString& text) {
    if (tCanvas* c = EnabledCanvas()) c->DrawTextWrapped(x, y, text);
}

void tGraphicStream::DrawEditText(i32 x, i32 y, i32 first, i32 last, const tString& text, u32 flags,
                                  i32 padAbove, i32 padBelow) {
    if (tCanvas* c = Canvas()) c->DrawEditText(x, y, first, last, text, flags, padAbove, padBelow, tCanvas::kEditRange);
}

void tGraphicStream::DrawEditText(i32 x, i32 y, i32 caret, const tString& text, u32 flags, i32 padAbove,
                                  i32 padBelow) {
    // The caret goes in as both first and last, which also describes a range of one character;
    // kEditCaret is what tells the two apart.
    if (tCanvas* c = Canvas()) c->DrawEditText(x, y, caret, caret, text, flags, padAbove, padBelow, tCanvas::kEditCaret);
}
