/*
 * Builds the lookup tables that a mapped copy reads, one entry for each value the source depth can
 * hold. Each builder first fills its whole range with a general rule; where some values are
 * special, it overwrites them afterwards, so the loop has to come first. For 4-bit sources the
 * entries from 16 up are left unwritten.
 */
#include "graphics/blit/value_map.h"

#include "graphics/canvas/canvas.h"
#include "graphics/colors/palette_indices.h"
#include "graphics/server/graphics_server.h"

namespace {

u32 SourceValues(bool srcBpp8) {
    return srcBpp8 ? 256 : 16;
}

// A source value copied unchanged into the destination's terms.
u16 Carried(u32 v, bool srcBpp8, bool dstBpp8) {
    if (srcBpp8 == dstBpp8) return u16(v);
    // Going down to 4 bpp without a palette keeps the low nibble: 0x5A becomes 0x0A.
    return dstBpp8 ? PaletteOfGrey(v) : u16(v & 0x0F);
}

} // namespace

void ReadPaletteGreys(tPaletteGreys& greys) {
    tGraphicsServer& server = GraphicsServer();
    // One guard spans the loop, so the lock is taken once and not for each index.
    tServerLockGuard guard(server.Lock());
    for (u32 i = 0; i < 256; ++i) greys.grey[i] = server.GreyOfIndex(u8(i));
}

void MapImageColours(tValueMap& map, bool srcBpp8, bool dstBpp8, u8 c2, u8 c3) {
    const u32 n = SourceValues(srcBpp8);
    for (u32 v = 0; v < n; ++v) map.out[v] = Carried(v, srcBpp8, dstBpp8);
    map.out[kPixelTransparent] = tValueMap::kSkip;
    map.out[2] = c2 == kPixelTransparent ? tValueMap::kSkip : c2;
    map.out[3] = c3 == kPixelTransparent ? tValueMap::kSkip : c3;
}

void MapSilhouette(tValueMap& map, bool srcBpp8, u8 halo) {
    const u32 n = SourceValues(srcBpp8);
    // A transparent halo turns every entry into kSkip, so the copy writes nothing.
    const u16 paint = halo == kPixelTransparent ? tValueMap::kSkip : halo;
    for (u32 v = 0; v < n; ++v) map.out[v] = paint;
    map.out[kPixelTransparent] = tValueMap::kSkip;
}

void MapDepth(tValueMap& map, bool srcBpp8, bool dstBpp8, const tPaletteGreys* palette) {
    const u32 n = SourceValues(srcBpp8);
    for (u32 v = 0; v < n; ++v) {
        map.out[v] = (srcBpp8 && !dstBpp8 && palette) ? palette->grey[v]
                                                      : Carried(v, srcBpp8, dstBpp8);
    }
}

void MapRawImage(tValueMap& map, bool dstBpp8, const tPaletteGreys& palette, bool transparent,
                 u8 slot0) {
    for (u32 v = 0; v < 256; ++v) map.out[v] = dstBpp8 ? u16(v) : palette.grey[v];
    if (!transparent) return;
    // These two values lose the palette entries the loop gave them.
    map.out[255] = tValueMap::kSkip;
    map.out[254] = slot0;
}
