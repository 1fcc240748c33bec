// Bitmaps onto the canvas: plain and transparent, by handle with the uncovered part
// filled, scaled and shrunk.
#include "graphics/blit/canvas_planes.h"
#include "graphics/blit/value_map.h"
#include "kernel/interrupt.h"
#include "lib/math/math_round.h"

#include <algorithm>

// Each draw takes the canvas's plane and the source's, clips the destination to the canvas's clip
// rectangle and then moves pixels, by the row copiers or one at a time. SourcePlaneOf comes first
// because the source may be the canvas itself; its snapshot array must outlive the copy. An empty
// plane or an empty clip ends a draw with nothing written, except that DrawBitmapHandle still
// fills its rectangle when only the source is missing.
void tCanvas::DrawBitmap(i32 x, i32 y, const tByteMatrix& bitmap, u8 colour, bool transparent) {
    const tPixelPlane dst = PlaneOf(*this);
    tArray<u8> snapshot;
    const tPixelPlane src = SourcePlaneOf(*this, bitmap, snapshot);
    if (!dst.HasPixels() || !src.HasPixels()) return;
    tCopyRect r;
    if (!ClipCopy(x, y, 0, 0, src.width, src.height, ClipWindowOf(*this), WholePlane(src), r))
        return;
    if (transparent) {
        tValueMap map;
        // The one colour serves as both the draw and the fill colour, which DrawBitmapHandle takes
        // from two slots.
        MapImageColours(map, src.bpp8, dst.bpp8, colour, colour);
        CopyMapped(dst, src, r, map);
    } else {
        CopyPlain(dst, src, r, nullptr);
    }
}

void tCanvas::DrawBitmapHandle(i32 dx, i32 dy, const tByteMatrix& source, i32 sx, i32 sy,
                               i32 w, i32 h, bool transparent) {
    const tPixelPlane dst = PlaneOf(*this);
    tArray<u8> snapshot;
    const tPixelPlane src = SourcePlaneOf(*this, source, snapshot);
    if (!dst.HasPixels()) return;
    // The destination rectangle inside the clip, and its part with a source.
    tClippedArea area;
    if (!ClipArea(dx, dy, w, h, ClipWindowOf(*this), area)) return;
    // Right and bottom are inclusive, hence the - 1, and are summed in 64 bits.
    const tPixelWindow inArea{area.x, area.y, i64(area.x) + area.w - 1, i64(area.y) + area.h - 1};
    tCopyRect copy;
    const u8 fill = Slot(kSlotFill);
    // What the clip cut off at the left and top is skipped in the source too: with dx -10, sx 5
    // and a clip starting at 0, reading starts at source column 15.
    if (!src.HasPixels() || !ClipCopy(area.x, area.y, sx + area.offsetX, sy + area.offsetY,
                                      area.w, area.h, inArea, WholePlane(src), copy)) {
        FillPlaneRect(dst, area.x, area.y, area.w, area.h, fill);
        return;
    }
    // The frame around the copied part.
    const i32 areaRight = area.x + area.w; // one past
    const i32 copyRight = copy.dx + copy.w;
    // The bands above and below span the whole area, the side bands just the copied rows, so no
    // pixel is filled twice. A band is empty where the copy reaches the area's edge.
    FillPlaneRect(dst, area.x, area.y, area.w, copy.dy - area.y, fill);
    FillPlaneRect(dst, area.x, copy.dy + copy.h, area.w, area.y + area.h - copy.dy - copy.h,
                  fill);
    FillPlaneRect(dst, area.x, copy.dy, copy.dx - area.x, copy.h, fill);
    FillPlaneRect(dst, copyRight, copy.dy, areaRight - copyRight, copy.h, fill);
    if (transparent) {
        tValueMap map;
        MapImageColours(map, src.bpp8, dst.bpp8, Slot(kSlotDraw), Slot(kSlotFill));
        CopyMapped(dst, src, copy, map);
    } else {
        tPaletteGreys palette;
        // Greys are needed only when palette indices go to a 4 bpp canvas.
        if (src.bpp8 && !dst.bpp8) ReadPaletteGreys(palette);
        CopyPlain(dst, src, copy, &palette);
    }
}

namespace {

// 8.8 fixed-point step of n source pixels over m destination pixels.
i64 ScaleStep(i32 n, i32 m) {
    // 100 pixels over 50 give 512, two source pixels a step; 100 over 1000 give 25.6, rounded to
    // 26.
    return RoundToInt(f32(n) * 256.0f / f32(m));
}

} // namespace

void tCanvas::DrawBitmapScaled(i32 sx, i32 sy, i32 sw, i32 sh, i32 dx, i32 dy, i32 dw, i32 dh,
                               const tByteMatrix& bitmap) {
    const tPixelPlane dst = PlaneOf(*this);
    tArray<u8> snapshot;
    const tPixelPlane src = SourcePlaneOf(*this, bitmap, snapshot);
    if (!dst.HasPixels() || !src.HasPixels() || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return;
    tClippedArea area;
    if (!ClipArea(dx, dy, dw, dh, ClipWindowOf(*this), area)) return;
    const i64 stepX = ScaleStep(sw, dw);
    const i64 stepY = ScaleStep(sh, dh);
    tPaletteGreys palette;
    if (src.bpp8 && !dst.bpp8) ReadPaletteGreys(palette);
    tValueMap map;
    MapDepth(map, src.bpp8, dst.bpp8, &palette);
    // Set after MapDepth has filled the map, so that this entry stays a skip.
    map.out[kPixelTransparent] = tValueMap::kSkip;
    // Rounding may step past the source rectangle's last pixel: it is held there.
    const i64 lastX = i64(sx) + sw - 1;
    const i64 lastY = i64(sy) + sh - 1;
    for (i32 row = 0; row < area.h; ++row) {
        // Counted from the unclipped top, so clipping does not shift the picture.
        const i64 j = area.offsetY + row;
        // With 100 rows over 1000, row 999 gives 999 x 26 >> 8 = 101 and is held at 99.
        const i64 y = std::min(i64(sy) + ((j * stepY) >> 8), lastY);
        // The source rectangle may reach outside the bitmap; the canvas keeps its pixels there.
        if (y < 0 || y >= src.height) continue;
        for (i32 col = 0; col < area.w; ++col) {
            const i64 i = area.offsetX + col;
            const i64 x = std::min(i64(sx) + ((i * stepX) >> 8), lastX);
            if (x < 0 || x >= src.width) continue;
            const u16 v = map.out[src.Get(i32(x), i32(y))];
            if (v != tValueMap::kSkip) dst.Put(area.x + col, area.y + row, u8(v));
        }
        PreemptionPoint();
    }
}

void tCanvas::DrawBitmapShrunk(i32 x, i32 y, const tByteMatrix& bitmap, i32 factor) {
    const tPixelPlane dst = PlaneOf(*this);
    tArray<u8> snapshot;
    const tPixelPlane src = SourcePlaneOf(*this, bitmap, snapshot);
    if (!dst.HasPixels() || !src.HasPixels() || factor < 1) return;
    tClippedArea area;
    // The division drops a remainder: 10 columns at factor 3 give 3, read from source columns 0, 3
    // and 6.
    if (!ClipArea(x, y, src.width / factor, src.height / factor, ClipWindowOf(*this), area))
        return;
    tValueMap map;
    MapDepth(map, src.bpp8, dst.bpp8, nullptr);
    // Inside the shrunk size, so (offset + k) x factor stays inside the source.
    for (i32 row = 0; row < area.h; ++row) {
        const i32 sy = i32((area.offsetY + row) * factor);
        for (i32 col = 0; col < area.w; ++col) {
            const i32 sx = i32((area.offsetX + col) * factor);
            // No skip test here: each pixel of the area is overwritten.
            dst.Put(area.x + col, area.y + row, u8(map.out[src.Get(sx, sy)]));
        }
        PreemptionPoint();
    }
}
