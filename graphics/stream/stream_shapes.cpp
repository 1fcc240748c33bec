// The stream's points, lines, boxes, circles and curves.
#include "graphics/stream/graphic_stream.h"

#include "graphics/canvas/canvas.h"
#include "graphics/server/graphics_server.h"

// Forwards points, lines, boxes and curves to the stream's canvas, and drops the call when there
// is none. DrawLine also needs the canvas to be enabled; the other shapes draw whatever that
// switch says. The box and fill calls all end in DrawBox, so a change there reaches each of them.
void tGraphicStream::SetPixel(i32 x, i32 y) {
    if (tCanvas* c = Canvas()) c->SetPixel(x, y);
}

void tGraphicStream::DrawLine(i32 x0, i32 y0, i32 x1, i32 y1, i32 style, bool clip, u32 word) {
    if (tCanvas* c = EnabledCanvas()) c->DrawLine(x0, y0, x1, y1, style, clip, word);
}

void tGraphicStream::DrawVLineRaw(i32 x, i32 y0, i32 y1) {
    if (tCanvas* c = Canvas()) c->DrawVLineRaw(x, y0, y1);
}

void tGraphicStream::DrawHLineRaw(i32 x0, i32 y, i32 x1) {
    if (tCanvas* c = Canvas()) c->DrawHLineRaw(x0, y, x1);
}

void tGraphicStream::DrawVLine(i32 x, i32 y0, i32 y1) {
    if (tCanvas* c = Canvas()) c->DrawVLine(x, y0, y1);
}

void tGraphicStream::DrawHLine(i32 x0, i32 y, i32 x1) {
    if (tCanvas* c = Canvas()) c->DrawHLine(x0, y, x1);
}

void tGraphicStream::DrawHLineColor(i32 x0, i32 y, i32 x1, i32 paletteIndex, u32 word) {
    tCanvas* c = Canvas();
    // The range is tested before the cast to u8, which would otherwise wrap: 256 would become
    // index 0 and draw in a wrong colour.
    if (!c || paletteIndex < 0 || paletteIndex > 255) return;
    const u8 index = u8(paletteIndex);
    // An 8-bpp canvas stores the palette index itself; other depths get the grey that the server
    // gives for that index.
    c->DrawHLineColor(x0, y, x1, c->Is8bpp() ? index : GraphicsServer().GreyOfIndex(index), word);
}

void tGraphicStream::DrawVLineColor(i32, i32, i32, i32, u32) {}

void tGraphicStream::DrawSplitBar(i32 x0, i32 y, i32 xm, i32 x1) {
    if (tCanvas* c = Canvas()) c->DrawSplitBar(x0, y, xm, x1);
}

void tGraphicStream::DrawBox(i32 x0, i32 y0, i32 x1, i32 y1, i32 style, u32 word) {
    if (tCanvas* c = Canvas()) c->DrawBox(x0, y0, x1, y1, style, word);
}

void tGraphicStream::DrawBoxRect(const tRect& rect, i32 style, u32 word) {
    DrawBox(rect.left, rect.top, rect.right, rect.bottom, style, word);
}

// A fill is a box of style 0, with the corners passed on unchanged.
void tGraphicStream::FillRect(i32 x0, i32 y0, i32 x1, i32 y1, u32 word) { DrawBox(x0, y0, x1, y1, 0, word); }

void tGraphicStream::FillRect(const tRect& rect, u32 word) { DrawBoxRect(rect, 0, word); }

void tGraphicStream::DrawCircle(i32 cx, i32 cy, i32 r, i32 style) {
    if (tCanvas* c = Canvas()) c->DrawCircle(cx, cy, r, style);
}

void tGraphicStream::DrawEllipse(i32 cx, i32 cy, i32 rx, i32 ry, i32 style) {
    tCanvas* c = Canvas();
    if (!c) return;
    // Equal radii are drawn by the circle code, so an ellipse of 20 by 20 comes out just as
    // DrawCircle with radius 20 does.
    if (rx == ry) {
        c->DrawCircle(cx, cy, rx, style);
    } else {
        c->DrawEllipse(cx, cy, rx, ry, style);
    }
}

void tGraphicStream::DrawRotatedShape(const i16 points[6], i32 style, i32 degrees, i32 scale,
                                      const i16 origin[2], u32 word) {
    // Both arrays are tested here because the canvas call needs the six shape values and the
    // origin together.
    if (tCanvas* c = Canvas(); c && points && origin) c->DrawRotatedTriangle(points, style, degrees, scale, origin, word);
}

void tGraphicStream::DrawCurve(const i16* points, i32 count, i32 steps, f32 tension, u32) {
    if (tCanvas* c = Canvas(); c && points) c->DrawCurve(points, count, steps, tension);
}
