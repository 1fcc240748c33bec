// Raw 8-bit images of palette indices, and the four-way mirrored runs and masks of a
// quadrant picture.
#include "graphics/blit/canvas_planes.h"
#include "graphics/blit/value_map.h"
#include "kernel/interrupt.h"

// Byte images are drawn here without a tByteMatrix around them. DrawRawImage wraps the caller's
// bytes in a temporary 8 bpp plane and sends them through a value map, bounded by the bitmap and
// not by the clip rectangle. The two mirrored draws check their input, read the greys if the
// canvas is 4 bpp and share DrawMirrored, which paints a source byte into up to four quadrants
// around (x, y). They differ in what a 255 does and in which rectangle bounds the pixels.
inline constexpr u8 kRawTransparent = 255;
inline constexpr u8 kRawSlot0 = 254;
// Masks use the same byte as a gap; the tMirrorRule decides.
inline constexpr u8 kRunEnd = 255;

void tCanvas::DrawRawImage(i32 x, i32 y, const u8* pixels, i32 width, i32 height,
                           bool transparent) {
    const tPixelPlane dst = PlaneOf(*this);
    if (!dst.HasPixels() || !pixels || width <= 0 || height <= 0) return;
    tPixelPlane src;
    src.data = const_cast<u8*>(pixels); // read only
    // Rows follow each other without padding, one byte a pixel.
    src.pitch = u32(width);
    src.width = width;
    src.height = height;
    src.bpp8 = true;
    tCopyRect r;
    if (!ClipCopy(x, y, 0, 0, width, height, WholePlane(dst), WholePlane(src), r)) return;
    tPaletteGreys palette;
    if (!dst.bpp8) ReadPaletteGreys(palette);
    tValueMap map;
    MapRawImage(map, dst.bpp8, palette, transparent, Slot(kSlotDraw));
    CopyMapped(dst, src, r, map);
}

namespace {

// What ends a source row's visible part, and what bounds the pixels written.
enum class tMirrorRule {
    kRunsEndAt255, // a 255 ends the row; the bitmap bounds the pixels
    kMaskSkips255, // a 255 leaves its pixels; the clip rectangle bounds them
};

void DrawMirrored(const tPixelPlane& dst, const tPixelWindow& bounds, const tPaletteGreys& palette, i32 x, i32 y,
                  const u8* rows, i32 rowLength, i32 rowCount, const u8* const quadrantMaps[4], tMirrorRule rule) {
    // Column and row signs of quadrants 0..3: up-right, up-left, down-left, down-right.
    constexpr i8 kSignX[4] = {1, -1, -1, 1};
    constexpr i8 kSignY[4] = {-1, -1, 1, 1};
    auto inside = [&](i64 px, i64 py) {
        return px >= bounds.left && px <= bounds.right && py >= bounds.top && py <= bounds.bottom;
    };
    for (i32 r = 0; r < rowCount; ++r) {
        // Rows lie rowLength bytes apart even when a 255 ends one early.
        const u8* row = rows + i64(r) * rowLength;
        for (i32 i = 0; i < rowLength; ++i) {
            const u8 b = row[i];
            if (b == kRunEnd) {
                // For a row 3, 7, 255, 9 the runs rule draws columns 0 and 1, the mask rule 0, 1
                // and 3.
                if (rule == tMirrorRule::kRunsEndAt255) break;
                continue;
            }
            // Quadrants meet on the axes, where the last one drawn wins: at i = 0, r = 2 both 0
            // and 1 write (x, y - 2) and quadrant 1's value stays.
            for (u32 q = 0; q < 4; ++q) {
                const u8* map = quadrantMaps[q];
                const i64 px = i64(x) + kSignX[q] * i64(i);
                const i64 py = i64(y) + kSignY[q] * i64(r);
                // A null map leaves its quadrant undrawn.
                if (!map || !inside(px, py)) continue;
                // b is 0 to 254 here, so a map needs 255 entries.
                const u8 index = map[b];
                dst.Put(i32(px), i32(py), dst.bpp8 ? index : palette.grey[index]);
            }
        }
        PreemptionPoint();
    }
}

} // namespace

void tCanvas::DrawMirroredRuns(i32 x, i32 y, const u8* runs, i32 runLength, i32 rows,
                               const u8* const quadrantMaps[4]) {
    const tPixelPlane dst = PlaneOf(*this);
    if (!dst.HasPixels() || !runs || !quadrantMaps || runLength <= 0 || rows <= 0) return;
    tPaletteGreys palette;
    if (!dst.bpp8) ReadPaletteGreys(palette);
    DrawMirrored(dst, WholePlane(dst), palette, x, y, runs, runLength, rows, quadrantMaps,
                 tMirrorRule::kRunsEndAt255);
}

void tCanvas::DrawMirroredMask(i32 x, i32 y, const u8* mask, i32 width, i32 rows, const u8* const quadrantMaps[4]) {
    const tPixelPlane dst = PlaneOf(*this);
    if (!dst.HasPixels() || !mask || !quadrantMaps || width <= 0 || rows <= 0) return;
    tPaletteGreys palette;
    // DrawMirrored looks up greys only for a 4 bpp canvas, so they must be read before the call.
    if (!dst.bpp8) ReadPaletteGreys(palette);
    DrawMirrored(dst, ClipWindowOf(*this), palette, x, y, mask, width, rows, quadrantMaps, tMirrorRule::kMaskSkips255);
}
