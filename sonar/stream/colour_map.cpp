/*
 * Builds one band's lookup from samples to palette indexes.
 */
#include "sonar/stream/colour_map.h"

#include <algorithm>

void MakeColourMap(u8 map[256], i32 lo, i32 hi, i32 colourLine, i32 scale) {
    colourLine = std::min(colourLine, 254);
    scale = std::max(scale, 1);
    const f32 k = f32((f64(hi - lo + 1) / f64(scale)) * 255.0 / f64(255 - colourLine));
    for (i32 i = 0; i < 256; ++i) {
        const i16 entry = i16(lo + i32(f32(i - colourLine) * k));
        map[i] = u8(std::clamp<i32>(entry, lo, hi));
    }
}
