// Copies between canvases with wrap-around positions (and zoom), and scrolling a region
// in place.
#include "graphics/blit/canvas_planes.h"
#include "graphics/blit/value_map.h"
#include "graphics/blit/wrapped_rect.h"
#include "kernel/array.h"
#include "kernel/interrupt.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies the w x h destination part at (dx, dy) from the source at (sx, sy), the source
// wrapping as often as its size needs.
void CopyWrappedSource(const tPixelPlane& dst, const tPixelPlane& src, i32 dx, i32 dy, i32 sx,
                       i32 sy, i32 w, i32 h, const tPaletteGreys* palette) {
    for (i32 row = 0; row < h;) {
        const i32 rows = std::min(h - row, src.height - sy);
        i32 x = sx;
        for (i32 col = 0; col < w;) {
            const i32 cols = std::min(w - col, src.width - x);
            CopyPlain(dst, src, tCopyRect{dx + col, dy + row, x, sy, cols, rows}, palette);
            col += cols;
            x = 0;
        }
        row += rows;
        sy = 0;
    }
}

// With zoom n the source advances n pixels (wrapping) a destination pixel.
void CopyZoomed(const tPixelPlane& dst, const tPixelPlane& src, const tWrappedPart& p, i64 sx,
                i64 sy, i64 zoom, const tPaletteGreys* palette) {
    tValueMap map;
    MapDepth(map, src.bpp8, dst.bpp8, palette);
    for (i32 row = 0; row < p.h; ++row) {
        const i32 y = WrapCoordinate(sy + (i64(p.offsetY) + row) * zoom, src.height);
        for (i32 col = 0; col < p.w; ++col) {
            const i32 x = WrapCoordinate(sx + (i64(p.offsetX) + col) * zoom, src.width);
            dst.Put(p.x + col, p.y + row, u8(map.out[src.Get(x, y)]));
        }
        PreemptionPoint();
    }
}

// The destination rectangle split over the destination canvas, each part copied from
// the source wrapping as often as it needs.
bool CopyRegion(const tPixelPlane& dst, const tPixelPlane& src, i32 sx, i32 sy, i32 w, i32 h,
                i32 dx, i32 dy, i32 zoom) {
    tPaletteGreys palette;
    if (src.bpp8 && !dst.bpp8) ReadPaletteGreys(palette);
    tWrappedPart parts[4];
    const i32 n = SplitWrappedRect(dx, dy, w, h, dst.width, dst.height, parts);
    for (i32 k = 0; k < n; ++k) {
        const tWrappedPart& p = parts[k];
        if (zoom > 1) {
            CopyZoomed(dst, src, p, sx, sy, zoom, &palette);
        } else {
            CopyWrappedSource(dst, src, p.x, p.y, WrapCoordinate(i64(sx) + p.offsetX, src.width),
                              WrapCoordinate(i64(sy) + p.offsetY, src.height), p.w, p.h, &palette);
        }
    }
    return n > 0;
}

// A copy within one canvas reads a snapshot, as the parts may overlap.
bool CopyRegionWithinOne(const tPixelPlane& plane, u32 bytes, i32 sx, i32 sy, i32 w, i32 h,
                         i32 dx, i32 dy, i32 zoom) {
    tArray<u8> snapshot;
    if (!snapshot.Allocate(bytes)) return false;
    std::memcpy(snapshot.Data(), plane.data, bytes);
    tPixelPlane src = plane;
    src.data = snapshot.Data();
    return CopyRegion(plane, src, sx, sy, w, h, dx, dy, zoom);
}

} // namespace

bool tCanvas::DrawCanvasRegion(i32 sx, i32 sy, i32 w, i32 h, i32 dx, i32 dy,
                               const tCanvas& source, i32 zoom) {
    const tPixelPlane dst = PlaneOf(*this);
    const tPixelPlane src = PlaneOf(source);
    if (w <= 0 || h <= 0 || !dst.HasPixels() || !src.HasPixels()) return false;
    if (src.data == dst.data)
        return CopyRegionWithinOne(dst, Bitmap().ByteCount(), sx, sy, w, h, dx, dy, zoom);
    return CopyRegion(dst, src, sx, sy, w, h, dx, dy, zoom);
}

void tCanvas::ScrollRegion(i32 x, i32 y, i32 w, i32 h, i32 dx, i32 dy) {
    const tPixelPlane plane = PlaneOf(*this);
    tClippedArea region;
    if (!plane.HasPixels() || !ClipArea(x, y, w, h, WholePlane(plane), region)) return;
    if (dx == 0 && dy == 0) return;
    // Destination columns and rows inside the region whose source is inside it too.
    const tPixelWindow inside{region.x, region.y, i64(region.x) + region.w - 1,
                              i64(region.y) + region.h - 1};
    tCopyRect move;
    if (!ClipCopy(i64(region.x) + dx, i64(region.y) + dy, region.x, region.y, region.w, region.h,
                  inside, inside, move))
        return;
    // A row moving sideways goes through a row buffer (at the source's nibble parity, so
    // both of its copies are cheap).
    tArray<u8> buffer;
    tPixelPlane line;
    if (move.dx != move.sx) {
        if (!buffer.Allocate(plane.Index(move.w, 0) / (plane.bpp8 ? 1 : 2) + 2)) return;
        line = tPixelPlane{buffer.Data(), u32(move.w) + 2, move.w + 1, 1, plane.bpp8};
    }
    // Rows are read before they are overwritten: bottom-up when moving down.
    const bool down = move.dy > move.sy;
    tPreemptionPacer pacer; // the copies go a row at a time, each too short to pace itself
    for (i32 k = 0; k < move.h; ++k) {
        pacer.Row(u32(move.w));
        const i32 row = down ? move.h - 1 - k : k;
        if (move.dx == move.sx) {
            CopyPlain(plane, plane, tCopyRect{move.dx, move.dy + row, move.sx, move.sy + row, move.w, 1},
                      nullptr);
            continue;
        }
        const i32 lead = plane.bpp8 ? 0 : (move.sx & 1);
        CopyPlain(line, plane, tCopyRect{lead, 0, move.sx, move.sy + row, move.w, 1}, nullptr);
        CopyPlain(plane, line, tCopyRect{move.dx, move.dy + row, lead, 0, move.w, 1}, nullptr);
    }
}
