// Tile, tile-component, resolution and precinct geometry (B.5 to B.7).
#pragma once

#include "j2k/codestream/image_record.h"

struct J2kBounds {
    u32 x0, y0, x1, y1;
};

// The tile's area on the reference grid, clipped to the image.
J2kBounds J2kTileBounds(const J2kImage* image, u32 tile);
// The tile-component's area on the component's sample grid.
J2kBounds J2kTileComponentBounds(const J2kImage* image, u32 tile, u32 component);
// Resolution level r (0 = lowest) of a tile-component with `levels` decomposition levels.
J2kBounds J2kResolutionBounds(J2kBounds tileComponent, u32 levels, u32 r);
// Precincts across and down of a resolution level with exponents ppx, ppy (0 when the
// level has no area).
void J2kPrecinctCount(J2kBounds resolution, u32 ppx, u32 ppy, u32* across, u32* down);
// Code-block exponents inside a precinct of resolution r (clipped to the precinct).
void J2kCodeBlockExponents(const J2kCodingValues& coding, u32 r, u32* xcb, u32* ycb);
