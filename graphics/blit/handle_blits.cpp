/*
 * Resolves the handle and runs the copy under one hold of the server lock; a failed lookup returns
 * false before the pointer is dereferenced.
 */
#include "graphics/blit/handle_blits.h"

#include "graphics/canvas/canvas.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/server/graphics_server.h"

bool DrawCanvasRegionOfHandle(tCanvas& canvas, i32 sx, i32 sy, i32 w, i32 h, i32 dx, i32 dy,
                              const tHandle& source, i32 zoom) {
    tServerLockGuard guard(GraphicsServer().Lock());
    const tCanvas* from = CanvasOfHandle(source);
    return from && canvas.DrawCanvasRegion(sx, sy, w, h, dx, dy, *from, zoom);
}
