// The blits' view of a canvas: its pixel plane and its clip rectangle as a window.
#pragma once

#include "graphics/blit/pixel_plane.h"
#include "graphics/blit/row_copiers.h"
#include "graphics/canvas/canvas.h"

#include <algorithm>

inline tPixelPlane PlaneOf(const tCanvas& canvas) {
    return PlaneOf(canvas.Bitmap());
}

// The clip rectangle, within the bitmap.
inline tPixelWindow ClipWindowOf(const tCanvas& canvas) {
    const tClipRect c = canvas.GetClipRect();
    return {std::max<i64>(c.left, 0), std::max<i64>(c.top, 0),
            std::min<i64>(c.right, canvas.Width() - 1), std::min<i64>(c.bottom, canvas.Height() - 1)};
}
