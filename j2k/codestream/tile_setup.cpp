#include "j2k/codestream/tile_setup.h"

#include "j2k/codestream/output_scale.h"
#include "j2k/codestream/tile_geometry.h"
#include "j2k/tier1/tier1.h"

namespace {

constexpr u64 kLimit = u64(1) << 32;

u64 Align8(u64 v) { return (v + 7) & ~u64(7); }

struct Layout {
    u64 tiles, components, tables, rows, blocks, values, total;
    u32 rowCount, rowBytes;
    u64 blockWords, valueCount;
};

// The longest side a code-block of a tile-component can have: its sub-bands are at most
// half the tile-component (rounding up) once it has a decomposition level, and no
// tile-component is larger than its tile.
u32 LargestBlockSide(u64 tileSide, u32 exponent, u32 levels) {
    u64 band = levels == 0 ? tileSide : (tileSide + 1) / 2;
    u64 block = u64(1) << exponent;
    return static_cast<u32>(block < band ? block : band);
}

Layout Plan(const J2kImage* image) {
    Layout l{};
    u64 count = image->tileCount;
    l.tiles = Align8(count * sizeof(J2kTile));
    l.components = Align8(count * image->csiz * sizeof(J2kTileComponent));
    l.tables = Align8(sizeof(J2kTier1Tables));
    // No tile is larger than the image.
    u64 tileWidth = image->xtsiz;
    if (u64(image->xsiz) - image->xosiz < tileWidth) tileWidth = u64(image->xsiz) - image->xosiz;
    u64 tileHeight = image->ytsiz;
    if (u64(image->ysiz) - image->yosiz < tileHeight)
        tileHeight = u64(image->ysiz) - image->yosiz;
    // The synthesised rows of the components in flight: three through the component
    // transform and the row they are converted into, else one converted in place.
    u64 rowBytes = Align8(tileWidth * 4 + 12);
    l.rowCount = image->mct ? 4 : 1;
    l.rowBytes = rowBytes < kLimit ? static_cast<u32>(rowBytes) : 0;
    l.rows = rowBytes * l.rowCount;
    // Tier-1 storage (state words and magnitudes) and the decoded values of the largest
    // code-block of any component under the main header's coding values.
    for (u32 c = 0; c < image->csiz; ++c) {
        const J2kCodingValues& v = image->defaultComponents[c].coding;
        const u32 w = LargestBlockSide(tileWidth, v.blockWidthExp, v.levels);
        const u32 h = LargestBlockSide(tileHeight, v.blockHeightExp, v.levels);
        const u64 words = J2kTier1ScratchWords(w, h);
        if (words > l.blockWords) l.blockWords = words;
        if (u64(w) * h > l.valueCount) l.valueCount = u64(w) * h;
    }
    l.blocks = Align8(l.blockWords * sizeof(u32));
    l.values = Align8(l.valueCount * sizeof(i32));
    l.total = l.tiles + l.components + l.tables + l.rows + l.blocks + l.values;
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
    u8* at = base + l.tiles + l.components;
    image->tier1Tables = reinterpret_cast<J2kTier1Tables*>(at);
    J2kTier1BuildTables(image->tier1Tables);
    at += l.tables;
    image->rowBuffers = at;
    image->rowBufferCount = l.rowCount;
    image->rowBufferBytes = l.rowBytes;
    at += l.rows;
    image->blockScratch = reinterpret_cast<u32*>(at);
    image->blockScratchWords = l.blockWords;
    at += l.blocks;
    image->blockValues = reinterpret_cast<i32*>(at);
    image->blockValueCount = l.valueCount;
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
