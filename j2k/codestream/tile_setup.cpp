#include "j2k/codestream/tile_setup.h"

#include "j2k/codestream/output_scale.h"
#include "j2k/codestream/tile_geometry.h"

namespace {

constexpr u64 kLimit = u64(1) << 32;

u64 Align8(u64 v) { return (v + 7) & ~u64(7); }

struct Layout {
    u64 tiles, components, rows, blocks, total;
};

Layout Plan(const J2kImage* image) {
    Layout l{};
    u64 count = image->tileCount;
    l.tiles = Align8(count * sizeof(J2kTile));
    l.components = Align8(count * image->csiz * sizeof(J2kTileComponent));
    // No tile is wider than the image.
    u64 tileWidth = image->xtsiz;
    if (u64(image->xsiz) - image->xosiz < tileWidth) tileWidth = u64(image->xsiz) - image->xosiz;
    l.rows = Align8(tileWidth * 4 + 12) * (image->mct ? 4 : 1);
    // The largest code-block with a border of one sample, its rows in stripes of four:
    // a 32-bit coefficient and a 32-bit state word per sample.
    u32 w = 0, h = 0;
    for (u32 c = 0; c < image->csiz; ++c) {
        const J2kCodingValues& v = image->defaultComponents[c].coding;
        if (v.blockWidthExp > w) w = v.blockWidthExp;
        if (v.blockHeightExp > h) h = v.blockHeightExp;
    }
    u64 width = (u64(1) << w) + 2;
    u64 height = (((u64(1) << h) + 3) & ~u64(3)) + 2;
    l.blocks = Align8(width * height * 8);
    l.total = l.tiles + l.components + l.rows + l.blocks;
    return l;
}

} // namespace

i32 J2kWorkingMemorySize(const J2kImage* image, u64* size) {
    if (!image->sawSiz) return -4;
    if (image->mct) {
        if (image->csiz < 3) return -6;
        for (u32 c = 1; c < 3; ++c) {
            if (image->precision[c] != image->precision[0]) return -12;
            if (image->xrsiz[c] != image->xrsiz[0] || image->yrsiz[c] != image->yrsiz[0])
                return -15;
        }
    }
    Layout l = Plan(image);
    if (l.total >= kLimit) return -1;
    *size = l.total;
    return 0;
}

i32 J2kSetupTiles(J2kImage* image, void* block, u64 size) {
    if (!image->sawSiz || !image->sawCod) return -4;
    Layout l = Plan(image);
    if (size < l.total || !block) return -4;
    auto* base = static_cast<u8*>(block);
    image->tiles = reinterpret_cast<J2kTile*>(base);
    auto* components = reinterpret_cast<J2kTileComponent*>(base + l.tiles);
    image->workingMemory = block;
    image->workingMemorySize = size;
    for (u32 t = 0; t < image->tileCount; ++t) {
        J2kTile& tile = image->tiles[t];
        tile = image->defaults;
        tile.components = components + u64(t) * image->csiz;
        J2kBounds b = J2kTileBounds(image, t);
        tile.x0 = b.x0;
        tile.y0 = b.y0;
        tile.x1 = b.x1;
        tile.y1 = b.y1;
        for (u32 c = 0; c < image->csiz; ++c) {
            J2kTileComponent& tc = tile.components[c];
            tc = image->defaultComponents[c];
            J2kBounds cb = J2kTileComponentBounds(image, t, c);
            tc.x0 = cb.x0;
            tc.y0 = cb.y0;
            tc.x1 = cb.x1;
            tc.y1 = cb.y1;
        }
    }
    return J2kSetOutputScale(image, 1, 1, false);
}
