/*
 * Splits a power-of-two reduction, for each tile-component, into synthesis levels left out and
 * block averaging, and works out the output sizes. J2kSetOutputScale checks the whole image first,
 * then updates the tiles, adds up their sizes per component and stores the scale last.
 * J2kSplitTileReduction repeats only the split for one tile from the stored reduction, so it
 * belongs after the scale is set and the tile's levels are known.
 */
#include "j2k/codestream/output_scale.h"
#include "j2k/codestream/integer_math.h"

namespace {

// Levels not synthesised for a tile-component with `levels` levels at reduction 2^k.
u32 SkippedLevels(const J2kImage* image, const J2kTileComponent& tc, u32 k, bool hasPalette,
                  u32 levelsOfFirstComponent) {
    u32 levels = tc.coding.levels;
    // Skipping no level leaves the whole reduction to averaging.
    if (levels == 0 || hasPalette) return 0;
    u32 d = k < levels ? k : levels;
    if (image->csiz == 1 && J2kPrecisionBits(image, 0) == 1 && image->oneBitScaling) {
        // A bilevel image keeps two averaging steps so that its grey levels survive.
        u32 limit = k >= 2 ? k - 2 : 0;
        // The first component's level count less one is a second cap. With k = 3 and 5 levels the
        // caps are 1 and 4, so d is 1 and the averaging factor is 8 >> 1 = 4.
        u32 firstLimit = levelsOfFirstComponent ? levelsOfFirstComponent - 1 : 0;
        if (d > limit) d = limit;
        if (d > firstLimit) d = firstLimit;
    }
    return d;
}

// The split of one tile's components at reduction 2^k.
void SplitTile(const J2kImage* image, J2kTile& tile, u32 k, bool hasPalette) {
    for (u32 c = 0; c < image->csiz; ++c) {
        J2kTileComponent& tc = tile.components[c];
        u32 d = SkippedLevels(image, tc, k, hasPalette, tile.components[0].coding.levels);
        tc.skippedLevels = u8(d);
        // d is at most k, so the two parts multiply back to the full reduction: k = 3 with 2
        // levels skips 2 and averages by 2.
        tc.averagingFactor = (u32(1) << k) >> d;
    }
}

} // namespace

i32 J2kSetOutputScale(J2kImage* image, u32 reduction, u32 enlargement, bool hasPalette) {
    if (!image->tiles) return -4;
    // Zero is refused here too, as it has no bit set.
    if (!IsPowerOfTwo(reduction) || !IsPowerOfTwo(enlargement)) return -8;
    u32 k = Log2(reduction);
    // Each component's size at this scale; the tile-components' sizes sum up to it.
    for (u32 c = 0; c < image->csiz; ++c) {
        u64 x0 = CeilDiv(image->xosiz, image->xrsiz[c]);
        u64 x1 = CeilDiv(image->xsiz, image->xrsiz[c]);
        u64 y0 = CeilDiv(image->yosiz, image->yrsiz[c]);
        u64 y1 = CeilDiv(image->ysiz, image->yrsiz[c]);
        // Both bounds are rounded up before subtracting. For xosiz 0, xsiz 101, xrsiz 2 and k = 1,
        // x1 is 51 and the width is 26 times the enlargement.
        u64 w = (CeilShift(x1, k) - CeilShift(x0, k)) * enlargement;
        u64 h = (CeilShift(y1, k) - CeilShift(y0, k)) * enlargement;
        // Refusing before any tile is touched leaves the previous scale in force.
        if (w == 0 || h == 0 || w > 0xFFFFFFFFu || h > 0xFFFFFFFFu) return -40;
    }

    u32 largestFactor = 1;
    u32 largestWidth = 0;
    for (u32 t = 0; t < image->tileCount; ++t) {
        J2kTile& tile = image->tiles[t];
        SplitTile(image, tile, k, hasPalette);
        for (u32 c = 0; c < image->csiz; ++c) {
            J2kTileComponent& tc = tile.components[c];
            // Neighbouring tiles round their shared bound alike, so their widths add up without
            // gap or overlap: at k = 1, tiles 0 to 50 and 50 to 101 give 25 and 26, the 51 of the
            // whole. One tile-component may come out empty even though the whole component is not.
            tc.outputWidth = u32((CeilShift(tc.x1, k) - CeilShift(tc.x0, k)) * enlargement);
            tc.outputHeight = u32((CeilShift(tc.y1, k) - CeilShift(tc.y0, k)) * enlargement);
            if (tc.averagingFactor > largestFactor) largestFactor = tc.averagingFactor;
            if (tc.outputWidth > largestWidth) largestWidth = tc.outputWidth;
        }
    }

    // Per component: widths along the first row of tiles, heights down the first column;
    // every other row and column must give the same totals.
    for (u32 c = 0; c < image->csiz; ++c) {
        u64 width = 0, height = 0;
        for (u32 q = 0; q < image->tilesDown; ++q) {
            u64 sum = 0;
            for (u32 p = 0; p < image->tilesAcross; ++p)
                sum += image->tiles[q * image->tilesAcross + p].components[c].outputWidth;
            if (q == 0)
                width = sum;
            else if (sum != width)
                return -100;
        }
        for (u32 p = 0; p < image->tilesAcross; ++p) {
            u64 sum = 0;
            for (u32 q = 0; q < image->tilesDown; ++q)
                sum += image->tiles[q * image->tilesAcross + p].components[c].outputHeight;
            if (p == 0)
                height = sum;
            else if (sum != height)
                return -100;
        }
        image->outputWidth[c] = u32(width);
        image->outputHeight[c] = u32(height);
    }
    // Reached only when the tile sums of every component agree.
    image->reduction = reduction;
    image->enlargement = enlargement;
    image->largestAveragingFactor = largestFactor;
    image->largestOutputWidth = largestWidth;
    return 0;
}

void J2kSplitTileReduction(J2kImage* image, u32 tile, bool hasPalette) {
    // Without tiles, or with an index past the last one, the call does nothing.
    if (!image->tiles || tile >= image->tileCount) return;
    SplitTile(image, image->tiles[tile], Log2(image->reduction ? image->reduction : 1), hasPalette);
}
