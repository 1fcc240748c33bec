// The stream's bitmaps, images, copies from other canvases and row operations.
#include "graphics/stream/graphic_stream.h"

#include "graphics/canvas/canvas.h"
#include "graphics/images/raw_image.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/server/graphics_server.h"

// Forwards image and row operations to the stream's canvas and does nothing when there is none.
// Some operations ask EnabledCanvas and so also stop while the canvas is switched off; the others
// test only that a canvas exists. Two of them copy from another canvas, named by a handle that is
// resolved under the graphics server's lock. The mirrored operations also turn away null pointers
// before the canvas sees them.
void tGraphicStream::DrawMirroredRuns(i32 x, i32 y, const u8* runs, i32 runLength, i32 rows,
                                      const u8* const quadrantMaps[4]) {
    if (tCanvas* c = Canvas(); c && runs && quadrantMaps) c->DrawMirroredRuns(x, y, runs, runLength, rows, quadrantMaps);
}

void tGraphicStream::DrawMirroredMask(i32 x, i32 y, const u8* mask, i32 width, i32 rows,
                                      const u8* const quadrantMaps[4]) {
    if (tCanvas* c = Canvas(); c && mask && quadrantMaps) c->DrawMirroredMask(x, y, mask, width, rows, quadrantMaps);
}

void tGraphicStream::DrawRawImage(i32 x, i32 y, const tRawImage& image, bool transparent) {
    tCanvas* c = EnabledCanvas();
    if (!c || image.IsEmpty()) return;
    c->DrawRawImage(x, y, image.data.Get(), image.width, image.height, transparent);
}

void tGraphicStream::DrawBitmap(i32 x, i32 y, const tByteMatrix& bitmap, bool transparent, u32) {
    if (tCanvas* c = EnabledCanvas()) c->DrawBitmap(x, y, bitmap, 1, transparent);
}

void tGraphicStream::DrawImageWrapped(i32 x, i32 y, i32 imageId) {
    if (tCanvas* c = EnabledCanvas()) c->DrawImageWrapped(x, y, imageId);
}

void tGraphicStream::DrawImageHandle(i32 dx, i32 dy, i32 sx, i32 sy, const tHandle& source, i32 w, i32 h,
                                     i32 zoom, i32 sourceSpan, i32 destinationSpan) {
    // Both ends must be enabled here: this canvas now, and the source once its handle is resolved.
    tCanvas* c = EnabledCanvas();
    if (!c) return;
    // The guard lives to the end of the method, so the lock covers the lookup of the source and
    // the copy out of it.
    tServerLockGuard guard(GraphicsServer().Lock());
    const tCanvas* from = CanvasOfHandle(source);
    if (!from || !from->Enabled()) return;
    // Two positive, different spans stretch, so 200 to 100 goes this way. Equal spans, or a span
    // of 0, take the region copy below, which is the branch that uses zoom.
    if (sourceSpan > 0 && destinationSpan > 0 && sourceSpan != destinationSpan) {
        // 8-bpp canvases wrap as rings; other pairs stretch (only shrinking) unwrapped.
        if (!c->StretchCanvasRegion(sx, sy, w, h, dx, dy, *from, sourceSpan, destinationSpan))
            c->StretchRows(dx, dy, from->Bitmap(), sx, sy, w, h, sourceSpan, destinationSpan);
    } else {
        c->DrawCanvasRegion(sx, sy, w, h, dx, dy, *from, zoom);
    }
}

void tGraphicStream::DrawBitmapHandle(i32 dx, i32 dy, const tHandle& source, i32 sx, i32 sy, i32 w, i32 h,
                                      bool transparent) {
    tCanvas* c = Canvas();
    if (!c) return;
    tServerLockGuard guard(GraphicsServer().Lock());
    // Unlike DrawImageHandle, this asks neither canvas whether it is enabled. The lock is held
    // while the source's bitmap is read.
    if (const tCanvas* from = CanvasOfHandle(source)) c->DrawBitmapHandle(dx, dy, from->Bitmap(), sx, sy, w, h, transparent);
}

void tGraphicStream::ScrollRegion(i16 x, i16 y, i16 w, i16 h, i16 dx, i16 dy) {
    if (tCanvas* c = Canvas()) c->ScrollRegion(x, y, w, h, dx, dy);
}

void tGraphicStream::ZoomRows(i32 bandTop, i32 bandBottom, i32 n, i32 d) {
    if (tCanvas* c = EnabledCanvas()) c->ZoomRows(bandTop, bandBottom, n, d);
}

void tGraphicStream::ResampleRows(i32, i32 y0, i32, i32 y1, i32, i32, i32 oldRows, i32 newRows) {
    // The new count goes first: 100 old rows made into 150 call ZoomRows with n 150 and d 100. The
    // enabled test is the one in ZoomRows.
    ZoomRows(y0, y1, newRows, oldRows);
}

void tGraphicStream::DrawBitmapScaled(i32 sx, i32 sy, i32 sw, i32 sh, i32 dx, i32 dy, i32 dw, i32 dh,
                                      const tByteMatrix& bitmap) {
    if (tCanvas* c = Canvas()) c->DrawBitmapScaled(sx, sy, sw, sh, dx, dy, dw, dh, bitmap);
}

bool tGraphicStream::DrawImage(i32 x, i32 y, i32 imageId, bool useHotSpot, bool halo, u32) {
    tCanvas* c = Canvas();
    // False without a canvas, else the canvas's own result.
    return c && c->DrawImage(x, y, imageId, useHotSpot, halo);
}
