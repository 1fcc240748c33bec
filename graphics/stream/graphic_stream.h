// tGraphicStream: the drawing handle of windows and controls. It holds one canvas's
// resource handle and forwards each drawing call to that canvas (graphics/canvas/canvas.h).
//
// Without a canvas every call does nothing (getters give zeros). The calls marked
// "enabled" also need the canvas's drawing-enabled flag; the others draw on a disabled
// canvas too. The calls that read another canvas (by handle) read it under the graphics
// server lock, so that it cannot go or change meanwhile.
//
// Arrays of streams are counted arrays (tArray<tGraphicStream>, kernel/array.h) whose
// elements are built with the stream's constructor: no canvas.
//
// The families live in stream_state.cpp (handle, canvas and drawing state),
// stream_shapes.cpp (points, lines, boxes, circles, curves), stream_images.cpp (bitmaps,
// images, other canvases, row operations) and stream_text.cpp.
#pragma once

#include "kernel/handle.h"
#include "kernel/heap_object.h"
#include "kernel/types.h"
#include "lib/math/geometry_rect.h"

struct tByteMatrix;
class tCanvas;
class tString;
struct tRawImage;

class tGraphicStream : public tHeapObject {
public:
    tGraphicStream() = default;
    virtual ~tGraphicStream() = default;
    tGraphicStream(const tGraphicStream&) = delete;
    tGraphicStream& operator=(const tGraphicStream&) = delete;

    // ---- Handle and canvas (stream_state.cpp) -----------------------------------------
    // Keeps a copy of the handle (one use of it) and looks its canvas up in the resource
    // registry; a handle that names no canvas leaves the stream without one.
    void AttachCanvas(const tHandle& handle);
    void GetCanvasHandle(tHandle* handle) const;
    // tInterfaceGraphics::GetCanvasSize of the handle; 2 (and 0 x 0) without a handle.
    u32 GetCanvasSize(i16* width, i16* height) const;
    // The canvas's drawing-enabled flag.
    void SetEnabled(u8 on);
    // tInterfaceGraphics::FlushCanvas / AttachScreen of the handle.
    u32 Flush() const;
    u32 AttachScreen() const;
    // The attached canvas (tests and the tool tips); null without one.
    tCanvas* Canvas() const { return canvas_; }

    // ---- Drawing state (stream_state.cpp) ---------------------------------------------
    void SetColor(i32 slot, i32 paletteIndex);
    void SetRawColor(i32 slot, u8 value);
    void SetSchemeColor(i32 slot, i32 colorId);
    void SetFont(i32 fontId);
    // The canvas's font id; 0 without a canvas.
    i32 GetFont() const;
    void SetImageGroup(i32 group);
    void SelectImage(i32 index);
    void SetDashPattern(u32 bits, u32 length);
    // Another name of SetDashPattern.
    void SetColorPair(u32 bits, u32 length) { SetDashPattern(bits, length); }
    void SetClipRect(const tRect& rect);
    // The clip rectangle; all zero without a canvas.
    void GetClipRect(tRect* rect) const;
    void SaveState();
    void RestoreState();

    // ---- Points, lines, boxes, circles, curves (stream_shapes.cpp) ----------------------
    void SetPixel(i32 x, i32 y);
    // Enabled.
    void DrawLine(i32 x0, i32 y0, i32 x1, i32 y1, i32 style, bool clip, u32 word = 0);
    void DrawVLineRaw(i32 x, i32 y0, i32 y1);
    void DrawHLineRaw(i32 x0, i32 y, i32 x1);
    void DrawVLine(i32 x, i32 y0, i32 y1);
    void DrawHLine(i32 x0, i32 y, i32 x1);
    // In the palette index's grey level (on 8-bpp canvases, whose pixels are palette
    // indices, the index itself); nothing for an index outside 0..255.
    void DrawHLineColor(i32 x0, i32 y, i32 x1, i32 paletteIndex, u32 word = 0);
    // Draws nothing.
    void DrawVLineColor(i32 x, i32 y0, i32 y1, i32 paletteIndex, u32 word = 0);
    void DrawSplitBar(i32 x0, i32 y, i32 xm, i32 x1);
    // Boxes by their corners, inclusive.
    void DrawBox(i32 x0, i32 y0, i32 x1, i32 y1, i32 style, u32 word = 0);
    void DrawBoxRect(const tRect& rect, i32 style, u32 word = 0);
    // Style 0: filled with slot 5.
    void FillRect(i32 x0, i32 y0, i32 x1, i32 y1, u32 word = 0);
    void FillRect(const tRect& rect, u32 word = 0);
    void DrawCircle(i32 cx, i32 cy, i32 r, i32 style);
    // The circle when rx = ry, else the ellipse.
    void DrawEllipse(i32 cx, i32 cy, i32 rx, i32 ry, i32 style);
    void DrawArc(i32 cx, i32 cy, i32 rx, i32 ry, i32 style) { DrawEllipse(cx, cy, rx, ry, style); }
    // tCanvas::DrawRotatedTriangle.
    void DrawRotatedShape(const i16 points[6], i32 style, i32 degrees, i32 scale, const i16 origin[2],
                          u32 word = 0);
    void DrawCurve(const i16* points, i32 count, i32 steps, f32 tension = 0.5f, u32 word = 0);

    // ---- Bitmaps, images, other canvases, rows (stream_images.cpp) ---------------------
    void DrawMirroredRuns(i32 x, i32 y, const u8* runs, i32 runLength, i32 rows,
                          const u8* const quadrantMaps[4]);
    void DrawMirroredMask(i32 x, i32 y, const u8* mask, i32 width, i32 rows, const u8* const quadrantMaps[4]);
    // Another name of DrawMirroredMask (the flasher's echo ring).
    void DrawString(i32 x, i32 y, const u8* mask, i32 width, i32 rows, const u8* const quadrantMaps[4]) {
        DrawMirroredMask(x, y, mask, width, rows, quadrantMaps);
    }
    // Enabled.
    void DrawRawImage(i32 x, i32 y, const tRawImage& image, bool transparent);
    // Enabled. With colour 1: transparent copies leave values 2 and 3 out too.
    void DrawBitmap(i32 x, i32 y, const tByteMatrix& bitmap, bool transparent, u32 word = 0);
    // Enabled.
    void DrawImageWrapped(i32 x, i32 y, i32 imageId);
    // Enabled, and only when the source canvas exists and is enabled too: the w x h
    // rectangle of the source at (sx, sy) to (dx, dy) (tCanvas::DrawCanvasRegion with the
    // zoom). When both spans are given and differ, the rows are stretched by their ratio
    // instead: destination row k takes source row sy + k x sourceSpan / destinationSpan,
    // wrapping around both canvases when both are 8 bpp (tCanvas::StretchCanvasRegion),
    // else tCanvas::StretchRows.
    void DrawImageHandle(i32 dx, i32 dy, i32 sx, i32 sy, const tHandle& source, i32 w, i32 h, i32 zoom = 1,
                         i32 sourceSpan = 0, i32 destinationSpan = 0);
    // When the handle names a canvas: tCanvas::DrawBitmapHandle from its bitmap.
    void DrawBitmapHandle(i32 dx, i32 dy, const tHandle& source, i32 sx, i32 sy, i32 w, i32 h,
                          bool transparent);
    void ScrollRegion(i16 x, i16 y, i16 w, i16 h, i16 dx, i16 dy);
    // Enabled.
    void ZoomRows(i32 bandTop, i32 bandBottom, i32 n, i32 d);
    // Rows y0..y1 from oldRows to newRows (ZoomRows by newRows / oldRows); the x and the
    // two unit words are carried for the callers.
    void ResampleRows(i32 x0, i32 y0, i32 x1, i32 y1, i32 unitX, i32 unitY, i32 oldRows, i32 newRows);
    void DrawBitmapScaled(i32 sx, i32 sy, i32 sw, i32 sh, i32 dx, i32 dy, i32 dw, i32 dh,
                          const tByteMatrix& bitmap);
    // False when nothing was drawn (no canvas, no such image).
    bool DrawImage(i32 x, i32 y, i32 imageId, bool useHotSpot, bool halo, u32 word = 0);
    // The image of the current group at the point (its top-left corner there).
    bool DrawGroupImage(const tIntPoint& point, i32 imageId) { return DrawImage(point.x, point.y, imageId, false, false); }

    // ---- Text (stream_text.cpp) -----------------------------------------------------------
    void DrawText(i32 x, i32 y, u32 flags, i32 rotate, const tString& text);
    // In the current font and colours, flags 0.
    void DrawTextAtPoint(const tIntPoint& point, const tString& text);
    // Enabled.
    void DrawTextWrapped(i32 x, i32 y, const tString& text);
    // Range form: a highlight behind characters first..last.
    void DrawEditText(i32 x, i32 y, i32 first, i32 last, const tString& text, u32 flags, i32 padAbove,
                      i32 padBelow);
    // Caret form: a caret before character `caret`.
    void DrawEditText(i32 x, i32 y, i32 caret, const tString& text, u32 flags, i32 padAbove, i32 padBelow);

protected:
    // Drops the handle and the canvas.
    void DetachCanvas();

private:
    // The canvas when it exists and draws (drawing-enabled flag set), else null.
    tCanvas* EnabledCanvas() const;

    tHandle handle_;
    tCanvas* canvas_ = nullptr;
};
