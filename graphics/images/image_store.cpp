// Storing images in the groups and reading them back.
#include "graphics/images/image_group.h"
#include "graphics/images/image_groups.h"
#include "graphics/images/image_render.h"
#include "graphics/server/graphics_server.h"
#include "lib/serialize/checksum.h"

namespace {

// The record named, or null with *result set to the failure.
tImageRecord* RecordOf(i32 group, i32 index, u32* result) {
    // A negative group is caught before the cast to u32.
    tImageGroup* g = group < 0 ? nullptr : ImageGroupAt(u32(group));
    if (!g) {
        *result = kImageBadGroup;
        return nullptr;
    }
    if (index < 0 || index >= g->imageCount) {
        *result = kImageBadIndex;
        return nullptr;
    }
    return g->images.At(u32(index));
}

// Undoes the packing: 0x0005000C gives x 12 and y 5.
void SetHotSpot(tImageRecord& r, u32 packed) {
    r.hotSpotX = u16(packed);
    r.hotSpotY = u16(packed >> 16);
}

} // namespace

u32 SetImage(i32 group, i32 index, const tRawImage& image, u32 packedHotSpot) {
    // Tested before the lookup, so an empty image gives 0 even for a bad group or index.
    if (image.IsEmpty()) return 0;
    tServerLockGuard guard(GraphicsServer().Lock());
    u32 result = 0;
    tImageRecord* r = RecordOf(group, index, &result);
    if (!r) return result;
    // Rendered before the record is touched, so a failure leaves the old image whole. PaletteGreys
    // takes the server lock again, which therefore has to allow nesting by its holder.
    tByteMatrixRef bitmap = RenderImage(image, PaletteGreys());
    if (!bitmap) return kImageNotRendered;
    r->colorByte = kStoredImageColor;
    r->rendered = bitmap;
    // Without a source, RenderAllImages skips this record, and a scheme change cannot overwrite
    // the new bitmap.
    r->source.Reset();
    SetHotSpot(*r, packedHotSpot);
    r->checksum = Checksum16(bitmap->data.Get(), i32(bitmap->ByteCount()));
    return 0;
}

u32 SetImageRef(i32 group, i32 index, const tRawImage& image, u32 packedHotSpot) {
    tServerLockGuard guard(GraphicsServer().Lock());
    u32 result = 0;
    tImageRecord* r = RecordOf(group, index, &result);
    if (!r) return result;
    // Unlike in SetImage, this comes after the lookup: an empty image for a bad index still
    // reports the bad index.
    if (image.IsEmpty()) return 0;
    // The record gets its own tRawImage over the caller's pixel buffer. Later writes to that
    // buffer would show at the next scheme change.
    auto* source = new tRawImage(image.PackedSize(), image.data.Get());
    if (!source) return kImageNotRendered;
    tRawImageRef held;
    // Holds the source so that it is released if the rendering below fails.
    held.Assign(source);
    tByteMatrixRef bitmap = RenderImage(image, ColorIdGreys());
    if (!bitmap) return kImageNotRendered;
    // Reached once nothing can fail any more; from here the record is changed as a whole under the
    // lock.
    InstallImageRendering();
    r->colorByte = kStoredImageColor;
    r->source = held;
    SetHotSpot(*r, packedHotSpot);
    r->checksum = Checksum16(image.data.Get(), i32(image.ByteCount()));
    r->rendered = bitmap;
    return 0;
}

u32 GetImageRef(i32 group, i32 index, tRawImage* image) {
    tServerLockGuard guard(GraphicsServer().Lock());
    // RecordOf writes the result just on failure, so this preset is what a valid record without a
    // source returns.
    u32 result = kImageBadIndex;
    const tImageRecord* r = RecordOf(group, index, &result);
    if (!r || !r->source) {
        image->data.Reset();
        image->width = image->height = 0;
        return result;
    }
    image->data = r->source->data;
    image->width = r->source->width;
    image->height = r->source->height;
    return 0;
}

u32 GetImageSize(i32 group, i32 index, i16* width, i16* height) {
    tServerLockGuard guard(GraphicsServer().Lock());
    // Preset for a valid record that has no rendered bitmap yet.
    u32 result = kImageBadIndex;
    const tImageRecord* r = RecordOf(group, index, &result);
    if (!r || !r->rendered) {
        *width = *height = 0;
        return result;
    }
    *width = r->rendered->width;
    *height = i16(r->rendered->height);
    return 0;
}
