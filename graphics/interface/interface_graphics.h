// tInterfaceGraphics: the call interface of the Graphics package. Each operation takes
// its arguments by pointer and calls the graphics server directly under its lock; the
// result is 0 when done, non-zero when failed (the outputs named are then zeroed).
#pragma once

#include "kernel/handle.h"
#include "kernel/types.h"

class tCanvas;

// ---- Canvases ---------------------------------------------------------------------
// A canvas size as the callers pack it.
struct tCanvasSize {
    i16 width = 0;
    i16 height = 0;
};

// Living canvases may charge at most this many bytes together.
inline constexpr u64 kCanvasBudgetBytes = 9496936;

// The canvas a handle names, or null when it names none.
tCanvas* CanvasOfHandle(const tHandle& handle);
// ---- Canvases end -----------------------------------------------------------------

class tInterfaceGraphics {
public:
    // ---- Canvases (interface_graphics_canvas.cpp) ----------------------------------
    // A canvas under the budget, entered in the resource registry; its handle in
    // *handle. 1 (no handle) for an empty size, an exceeded budget (traced), or a
    // canvas that came out unusable.
    u32 CreateCanvas(const tCanvasSize* size, const u32* maskWanted, const i32* kind,
                     const u8* bpp8, tResourceHandle* handle);
    // The canvas's size; 1 and (0, 0) when the handle names no canvas.
    u32 GetCanvasSize(const tHandle* handle, i16* width, i16* height);
    // Shows the canvas on the screen; 1 when the handle names no canvas or the canvas
    // cannot be shown.
    u32 FlushCanvas(const tHandle* handle);
    // Points the canvas at the screen buffer's pixels; 1 as for FlushCanvas.
    u32 AttachScreen(const tHandle* handle);
    // The board's display-refresh hook (nothing to do on the host).
    u32 RefreshLcd();
    // ---- Canvases end --------------------------------------------------------------
};
