/*
 * Draws integer colour ramps between neighbouring control points; a point shared by two ramps gets
 * its exact colour from both.
 */
#include "sonar/chart/palette_ramp.h"

#include <algorithm>

void RampPalette(tSonarPalette& palette, const tPaletteControlPoint* points, i32 n) {
    if (!points) return;
    for (i32 i = 0; i + 1 < n; ++i) {
        const tPaletteControlPoint& p = points[i];
        const tPaletteControlPoint& q = points[i + 1];
        // Also keeps width above zero for the division. From 0 at position 0 to 255 at 10, entry 3
        // gets 765 / 10 = 76.
        if (q.position <= p.position) continue;
        i32 width = q.position - p.position;
        // Only the palette's own entries; the line still runs through p and q.
        i32 from = std::max<i32>(p.position, 0);
        i32 to = std::min<i32>(q.position, 255);
        for (i32 s = from; s <= to; ++s) {
            for (i32 c = 0; c < 3; ++c)
                palette.rgb[s][c] = u8((p.colour[c] * (q.position - s) + q.colour[c] * (s - p.position)) / width);
        }
    }
}
