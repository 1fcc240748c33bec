/*
 * Turns an image id, directly or through one alias step, into a bitmap reference and hot spot,
 * writing `out` only on success.
 */
#include "graphics/blit/image_lookup.h"

#include "graphics/server/graphics_server.h"

bool LookUpImage(const tImageGroup* group, i32 id, tImageToDraw& out) {
    // 20000 is refused here, since below it would count as alias entry 10000.
    if (!group || id < 0 || id == kImageIdNone) return false;
    tServerLockGuard guard(GraphicsServer().Lock());
    const i32 count = group->images.IsNull() ? 0 : group->imageCount;
    i32 index = id;
    if (id >= kImageIdFirstAlias) {
        const i32 k = id - kImageIdFirstAlias;
        const i32 aliases = group->aliases.IsNull() ? 0 : group->aliasCount;
        if (k >= aliases) return false;
        // Id 10003 reads entry 3; the result is not resolved again, only range-checked.
        index = *group->aliases.At(u32(k));
    }
    if (index < 0 || index >= count) return false;
    const tImageRecord& record = *group->images.At(u32(index));
    if (!record.rendered || !record.rendered->HasPixels()) return false;
    out.bitmap = record.rendered;
    out.hotSpotX = record.hotSpotX;
    out.hotSpotY = record.hotSpotY;
    return true;
}
