// What a mapped copy writes for each source value: one entry a source value (16 used for
// 4-bit sources, 256 for 8-bit ones), already in the destination's layout (a grey level
// for 4-bpp canvases, a palette index for 8-bpp ones), or kSkip to leave the pixel.
//
// Depth conversions shared by the builders:
//   4-bit value g onto 8 bpp   -> palette index 16 + g (the grey ramp shows grey g);
//   palette index p onto 4 bpp -> the current palette's grey of p (or, for the copies
//                                 meant for one-byte-a-pixel grey sources, its low 4 bits).
#pragma once

#include "kernel/types.h"

struct tValueMap {
    static constexpr u16 kSkip = 0x100;
    u16 out[256];
};

// The 256 grey levels of the current palette, read once under the server lock.
struct tPaletteGreys {
    u8 grey[256];
};
void ReadPaletteGreys(tPaletteGreys& greys);

// Image values: 1 transparent, 2 -> c2, 3 -> c3, the rest copied; a replacement of 1 is
// transparent too. Colours are in the destination's terms (canvas slots).
void MapImageColours(tValueMap& map, bool srcBpp8, bool dstBpp8, u8 c2, u8 c3);
// The halo's silhouette: 1 transparent, everything else the halo colour.
void MapSilhouette(tValueMap& map, bool srcBpp8, u8 halo);
// A plain copy between depths: same depth unchanged; 4 -> 8 onto the grey ramp; 8 -> 4
// through `palette`, or the low 4 bits when `palette` is null.
void MapDepth(tValueMap& map, bool srcBpp8, bool dstBpp8, const tPaletteGreys* palette);
// Raw 8-bit images of palette indices: through the palette onto 4 bpp, unchanged onto
// 8 bpp; with `transparent` 255 leaves the pixel and 254 paints `slot0`.
void MapRawImage(tValueMap& map, bool dstBpp8, const tPaletteGreys& palette, bool transparent,
                 u8 slot0);
