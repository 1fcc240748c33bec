// Images of the current group: with hot spot and halo, and at wrapped positions.
#include "graphics/blit/canvas_planes.h"
#include "graphics/blit/image_lookup.h"
#include "graphics/blit/value_map.h"
#include "graphics/blit/wrapped_rect.h"

namespace {

// Where the halo's silhouette goes around the image.
constexpr struct {
    i8 x, y;
} kHaloOffsets[12] = {{0, 1},  {0, -1}, {0, -2},  {0, 2},   {1, 0},  {1, 1},
                      {1, -1}, {-1, 0}, {-1, 1}, {-1, -1}, {2, 0}, {-2, 0}};

void DrawMapped(const tCanvas& canvas, i64 x, i64 y, const tPixelPlane& src, const tValueMap& map) {
    tCopyRect r;
    if (ClipCopy(x, y, 0, 0, src.width, src.height, ClipWindowOf(canvas), WholePlane(src), r))
        CopyMapped(PlaneOf(canvas), src, r, map);
}

} // namespace

bool tCanvas::DrawImage(i32 x, i32 y, i32 imageId, bool useHotSpot, bool halo) {
    tImageToDraw image;
    if (!LookUpImage(CurrentImageGroup(), imageId, image)) return false;
    const tPixelPlane dst = PlaneOf(*this);
    const tPixelPlane src = PlaneOf(*image.bitmap);
    if (!dst.HasPixels() || !src.HasPixels()) return false;
    i64 left = x;
    i64 top = y;
    if (useHotSpot) {
        left -= image.hotSpotX;
        top -= image.hotSpotY;
    }
    tValueMap map;
    if (halo) {
        MapSilhouette(map, src.bpp8, Slot(kSlotHalo));
        for (const auto& o : kHaloOffsets) DrawMapped(*this, left + o.x, top + o.y, src, map);
    }
    MapImageColours(map, src.bpp8, dst.bpp8, Slot(kSlotDraw), Slot(kSlotFill));
    DrawMapped(*this, left, top, src, map);
    return true;
}

// Wrapped drawing ignores the clip rectangle; the canvas's size bounds it, and an image
// larger than the canvas shows its first width x height pixels.
bool tCanvas::DrawImageWrapped(i32 x, i32 y, i32 imageId) {
    tImageToDraw image;
    if (!LookUpImage(CurrentImageGroup(), imageId, image)) return false;
    const tPixelPlane dst = PlaneOf(*this);
    const tPixelPlane src = PlaneOf(*image.bitmap);
    if (!dst.HasPixels() || !src.HasPixels()) return false;
    tValueMap map;
    MapImageColours(map, src.bpp8, dst.bpp8, Slot(kSlotDraw), Slot(kSlotFill));
    tWrappedPart parts[4];
    const i32 n = SplitWrappedRect(x, y, src.width, src.height, dst.width, dst.height, parts);
    for (i32 k = 0; k < n; ++k) {
        const tWrappedPart& p = parts[k];
        CopyMapped(dst, src, tCopyRect{p.x, p.y, p.offsetX, p.offsetY, p.w, p.h}, map);
    }
    return true;
}
