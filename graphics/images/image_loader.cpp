/*
 * Fills the image groups in two passes over a table. The first finds the highest index and alias
 * entry used in each group; the groups are then grown, and the second pass stores the images and
 * registers their aliases. Sizing comes first because a record or alias entry has to exist before
 * it can be filled. A failure does not stop the load.
 */
#include "graphics/images/image_loader.h"

#include "graphics/images/image_group.h"
#include "graphics/images/image_groups.h"
#include "graphics/images/raw_image.h"

#include <algorithm>
#include <cstring>

namespace {

struct tGroupSize {
    i32 images = 0;
    i32 aliases = 0;
};

u32 StoreImage(const tBuiltInImage& b) {
    tRawImage image;
    if (!image.SetPackedSize(PackImageSize(b.width, b.height))) return kImageNotRendered;
    // A zero-sized image gets no buffer, and there is nothing to copy.
    if (image.data) std::memcpy(image.data.Get(), b.pixels, image.ByteCount());
    // Hot spots use the same packing as sizes: (12, 5) becomes 0x0005000C.
    const u32 hotSpot = PackImageSize(b.hotSpotX, b.hotSpotY);
    return b.form == tImageForm::ColorIds ? SetImageRef(b.group, b.index, image, hotSpot)
                                          : SetImage(b.group, b.index, image, hotSpot);
}

} // namespace

u32 LoadImages(const tBuiltInImageTable& table) {
    tGroupSize sizes[kImageGroupCount];
    for (u32 i = 0; i < table.count; ++i) {
        const tBuiltInImage& b = table.images[i];
        if (b.group >= kImageGroupCount) continue; // SetImage reports it below
        tGroupSize& s = sizes[b.group];
        // Index 7 needs 8 records; likewise alias id 10004 needs 5 entries.
        s.images = std::max<i32>(s.images, b.index + 1);
        for (u32 a = 0; a < b.aliasCount; ++a)
            s.aliases = std::max<i32>(s.aliases, i32(b.aliasIds[a]) - kImageAliasBase + 1);
    }

    u32 first = 0;
    auto note = [&first](u32 result) {
        if (first == 0) first = result;
    };
    for (u32 g = 0; g < kImageGroupCount; ++g)
        if (sizes[g].images > 0 || sizes[g].aliases > 0)
            note(SetImageGroupSize(i32(g), sizes[g].images, sizes[g].aliases));
    for (u32 i = 0; i < table.count; ++i) {
        const tBuiltInImage& b = table.images[i];
        note(StoreImage(b));
        // Runs even if the store failed, since an alias needs just an index within the group's
        // count.
        for (u32 a = 0; a < b.aliasCount; ++a) note(RegisterAlias(b.group, b.index, b.aliasIds[a]));
    }
    return first;
}

u32 LoadBuiltInImages() { return LoadImages(kBuiltInImageTable); }
