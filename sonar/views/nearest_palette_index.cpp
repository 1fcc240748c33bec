/*
 * Searches the palette linearly, asking the graphics interface for one entry at a time, so a call
 * can cost up to 188 queries.
 */
#include "sonar/views/nearest_palette_index.h"

#include "graphics/interface/interface_graphics.h"

namespace {
inline constexpr u32 kColoursBelowSonarRange = 188;
}

u8 NearestPaletteIndex(u32 packed) {
    const i32 red = i32(packed & 0xFF);
    const i32 green = i32((packed >> 8) & 0xFF);
    const i32 blue = i32((packed >> 16) & 0xFF);
    tInterfaceGraphics graphics;
    u8 best = 0;
    i32 bestDistance = 0x7FFFFFFF;
    for (u32 i = 0; i < kColoursBelowSonarRange; ++i) {
        u8 r = 0, g = 0, b = 0;
        graphics.GetPaletteEntry(&i, &r, &g, &b);
        const i32 dr = r - red, dg = g - green, db = b - blue;
        const i32 distance = dr * dr + dg * dg + db * db;
        // A tie keeps the lower index. The largest distance, 3 * 255 * 255 = 195075, is below the
        // starting value.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = u8(i);
            if (distance == 0) break;
        }
    }
    return best;
}
