// The fish symbols at half their built-in size.
#include "sonar/fish/fish_symbols.h"

#include "graphics/images/builtin_images.h"
#include "graphics/images/raw_image.h"
#include "graphics/interface/interface_graphics.h"

namespace {

constexpr u8 kTransparent = 1;

const tBuiltInImage* BuiltInSymbol(i32 i) {
    if (i < 0 || i >= kFishSymbolCount) return nullptr;
    for (u32 k = 0; k < kBuiltInImageTable.count; ++k) {
        const tBuiltInImage& image = kBuiltInImageTable.images[k];
        if (image.group == kFishSymbolGroup && image.index == i && image.pixels) return &image;
    }
    return nullptr;
}

// One drawn pixel from a 2 x 2 block: the value most of its pixels hold, a drawn value
// before transparency and the outline (the first drawn value met) on a tie, so that thin
// outlines survive the halving.
u8 BlockValue(const tBuiltInImage& image, i32 x, i32 y) {
    u8 values[4];
    i32 n = 0;
    for (i32 dy = 0; dy < 2; ++dy)
        for (i32 dx = 0; dx < 2; ++dx) {
            const i32 sx = 2 * x + dx;
            const i32 sy = 2 * y + dy;
            if (sx < image.width && sy < image.height) values[n++] = image.pixels[sy * image.width + sx];
        }
    u8 best = kTransparent;
    i32 bestCount = 0;
    for (i32 a = 0; a < n; ++a) {
        i32 count = 0;
        for (i32 b = 0; b < n; ++b) count += values[b] == values[a];
        const bool drawnOverTransparent = best == kTransparent && values[a] != kTransparent;
        if (count > bestCount || (count == bestCount && drawnOverTransparent)) {
            best = values[a];
            bestCount = count;
        }
    }
    return best;
}

} // namespace

tFishSymbolSize FishSymbolDrawnSize(i32 i) {
    const tBuiltInImage* image = BuiltInSymbol(i);
    if (!image) return {};
    return {u16((image->width + 1) / 2), u16((image->height + 1) / 2)};
}

bool BuildFishSymbols() {
    tInterfaceGraphics graphics;
    bool ok = true;
    for (i32 i = 0; i < kFishSymbolCount; ++i) {
        const tBuiltInImage* source = BuiltInSymbol(i);
        const tFishSymbolSize size = FishSymbolDrawnSize(i);
        tRawImage half;
        if (!source || !half.SetPackedSize(PackImageSize(size.width, size.height))) {
            ok = false;
            continue;
        }
        u8* out = half.data.Get();
        for (i32 y = 0; y < size.height; ++y)
            for (i32 x = 0; x < size.width; ++x) out[y * size.width + x] = BlockValue(*source, x, y);
        const i32 group = kFishSymbolGroup;
        const u32 hotSpot = 0;
        if (graphics.SetImage(&group, &i, &half, &hotSpot) != 0) ok = false;
    }
    return ok;
}
