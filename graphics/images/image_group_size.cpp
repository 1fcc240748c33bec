// Sizing, clearing and the alias tables of the image groups.
#include "graphics/images/image_group.h"
#include "graphics/images/image_groups.h"
#include "graphics/server/graphics_server.h"

namespace {

// The sign is tested before the cast; ImageGroupAt then refuses 100 and above.
tImageGroup* GroupOf(i32 group) { return group < 0 ? nullptr : ImageGroupAt(u32(group)); }

// New tables of n entries holding the present ones; false when the heap cannot serve.
bool GrownImages(const tImageGroup& g, i32 n, tArray<tImageRecord>& out) {
    if (!out.Allocate(u32(n))) return false;
    // Copied records share the counted bitmaps and sources of the old ones, so growing a group
    // copies no pixels.
    if (!g.images.IsNull())
        for (i32 i = 0; i < g.imageCount; ++i) *out.At(u32(i)) = *g.images.At(u32(i));
    return true;
}

bool GrownAliases(const tImageGroup& g, i32 n, tArray<i32>& out) {
    if (!out.Allocate(u32(n))) return false;
    const i32 kept = g.aliases.IsNull() ? 0 : g.aliasCount;
    // Growing 2 entries to 4 copies entries 0 and 1 and sets 2 and 3 to kNoImage; a zero there
    // would name image 0.
    for (i32 i = 0; i < n; ++i) *out.At(u32(i)) = i < kept ? *g.aliases.At(u32(i)) : kNoImage;
    return true;
}

} // namespace

u32 SetImageGroupSize(i32 group, i32 imageCount, i32 aliasCount) {
    tServerLockGuard guard(GraphicsServer().Lock());
    tImageGroup* g = GroupOf(group);
    // The limit of 10000 also keeps the i16 casts below lossless.
    if (!g || imageCount > kMaxImagesInGroup || aliasCount > kMaxAliasesInGroup) return 1;

    // Both tables are made before either is swapped in, so a refusal changes nothing.
    tArray<tImageRecord> images;
    tArray<i32> aliases;
    // Growth is decided for each table alone: with 5 images and 3 aliases, a request for 4 and 6
    // grows just the aliases.
    const bool growImages = imageCount > g->imageCount;
    const bool growAliases = aliasCount > g->aliasCount;
    if (growImages && !GrownImages(*g, imageCount, images)) return 1;
    if (growAliases && !GrownAliases(*g, aliasCount, aliases)) return 1;
    if (growImages) {
        g->images = images;
        g->imageCount = i16(imageCount);
    }
    if (growAliases) {
        g->aliases = aliases;
        g->aliasCount = i16(aliasCount);
    }
    return 0;
}

u32 ClearImageGroup(i32 group) {
    tServerLockGuard guard(GraphicsServer().Lock());
    tImageGroup* g = GroupOf(group);
    if (!g) return 1;
    // The counts must drop with the tables, because index checks such as the one in RegisterAlias
    // look at the count and not at the table.
    g->imageCount = 0;
    g->aliasCount = 0;
    g->images.Reset();
    g->aliases.Reset();
    return 0;
}

u32 RegisterAlias(i32 group, i32 index, i32 aliasId) {
    tServerLockGuard guard(GraphicsServer().Lock());
    tImageGroup* g = GroupOf(group);
    if (!g) return 3;
    if (index < 0 || index >= g->imageCount) return 2;
    // Widened to i64 so that a very negative id cannot overflow the subtraction. Id 10002 gives
    // entry 2.
    const i64 entry = i64(aliasId) - kImageAliasBase;
    if (entry < 0 || entry >= g->aliasCount) return 1;
    *g->aliases.At(u32(entry)) = index;
    return 0;
}

void ClearAllImageGroups() {
    // The lock is taken anew for each group, so the groups are not cleared as one atomic step.
    for (i32 group = 0; group < i32(kImageGroupCount); ++group) ClearImageGroup(group);
}
