// The blits' view of a canvas: its pixel plane and its clip rectangle as a window.
#pragma once

#include "graphics/blit/pixel_plane.h"
#include "graphics/blit/row_copiers.h"
#include "graphics/canvas/canvas.h"
#include "kernel/array.h"

#include <algorithm>
#include <cstring>

inline tPixelPlane PlaneOf(const tCanvas& canvas) {
    return PlaneOf(canvas.Bitmap());
}

// The clip rectangle, within the bitmap.
inline tPixelWindow ClipWindowOf(const tCanvas& canvas) {
    const tClipRect c = canvas.GetClipRect();
    return {std::max<i64>(c.left, 0), std::max<i64>(c.top, 0),
            std::min<i64>(c.right, canvas.Width() - 1), std::min<i64>(c.bottom, canvas.Height() - 1)};
}

// The plane a blit onto `canvas` reads `source` from. A source that is the canvas's own
// pixels (a canvas handle may name the canvas drawn on) is read from a snapshot held in
// `snapshot`, as the rectangles may overlap; no pixels when the snapshot cannot be had.
inline tPixelPlane SourcePlaneOf(const tCanvas& canvas, const tByteMatrix& source,
                                 tArray<u8>& snapshot) {
    tPixelPlane plane = PlaneOf(source);
    if (plane.data == nullptr || plane.data != canvas.PixelData()) return plane;
    const u32 bytes = canvas.Bitmap().ByteCount();
    if (!snapshot.Allocate(bytes)) return tPixelPlane{};
    std::memcpy(snapshot.Data(), plane.data, bytes);
    plane.data = snapshot.Data();
    return plane;
}
