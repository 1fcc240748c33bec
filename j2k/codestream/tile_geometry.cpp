/*
 * Derives tile, tile-component and resolution rectangles from the grid sizes in the image record,
 * each from the one before: a tile is clipped to the image, divided by the component's
 * subsampling, then halved once per level. These divisions round up at both edges, so neighbouring
 * tiles meet without gap or overlap. Precinct counts and code-block exponents build on the
 * resolution level.
 */
#include "j2k/codestream/tile_geometry.h"
#include "j2k/codestream/integer_math.h"

J2kBounds J2kTileBounds(const J2kImage* image, u32 tile) {
    u64 p = tile % image->tilesAcross;
    u64 q = tile / image->tilesAcross;
    u64 x0 = image->xtosiz + p * image->xtsiz;
    u64 y0 = image->ytosiz + q * image->ytsiz;
    u64 x1 = x0 + image->xtsiz;
    u64 y1 = y0 + image->ytsiz;
    J2kBounds b;
    b.x0 = u32(x0 > image->xosiz ? x0 : image->xosiz);
    b.y0 = u32(y0 > image->yosiz ? y0 : image->yosiz);
    b.x1 = u32(x1 < image->xsiz ? x1 : image->xsiz);
    b.y1 = u32(y1 < image->ysiz ? y1 : image->ysiz);
    return b;
}

J2kBounds J2kTileComponentBounds(const J2kImage* image, u32 tile, u32 component) {
    J2kBounds t = J2kTileBounds(image, tile);
    u32 dx = image->xrsiz[component];
    u32 dy = image->yrsiz[component];
    return J2kBounds{u32(CeilDiv(t.x0, dx)), u32(CeilDiv(t.y0, dy)), u32(CeilDiv(t.x1, dx)),
                     u32(CeilDiv(t.y1, dy))};
}

J2kBounds J2kResolutionBounds(J2kBounds tc, u32 levels, u32 r) {
    // With 5 levels, r 0 shifts by 5 and r 5 not at all; a larger r also gives the full size.
    u32 s = r < levels ? levels - r : 0;
    return J2kBounds{u32(CeilShift(tc.x0, s)), u32(CeilShift(tc.y0, s)), u32(CeilShift(tc.x1, s)),
                     u32(CeilShift(tc.y1, s))};
}

void J2kPrecinctCount(J2kBounds res, u32 ppx, u32 ppy, u32* across, u32* down) {
    // Precincts are anchored at coordinate 0, not at the level's corner: x from 100 to 300 with
    // ppx 7 touches columns 0 to 2, so 3 across.
    bool empty = res.x1 <= res.x0 || res.y1 <= res.y0;
    *across = empty ? 0 : u32(CeilShift(res.x1, ppx) - (u64(res.x0) >> ppx));
    *down = empty ? 0 : u32(CeilShift(res.y1, ppy) - (u64(res.y0) >> ppy));
}

void J2kCodeBlockExponents(const J2kCodingValues& coding, u32 r, u32* xcb, u32* ycb) {
    u32 ppx = coding.precincts[r] & 0x0F;
    u32 ppy = coding.precincts[r] >> 4;
    // Above the lowest resolution a precinct spans half its size in each sub-band.
    if (r > 0) {
        --ppx;
        --ppy;
    }
    *xcb = coding.blockWidthExp < ppx ? coding.blockWidthExp : ppx;
    *ycb = coding.blockHeightExp < ppy ? coding.blockHeightExp : ppy;
}
