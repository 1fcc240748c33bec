// Fills a chart palette by straight-line ramps between control points: for each pair of
// consecutive points p, q with q.position > p.position, every entry s from p.position to
// q.position takes, per colour component, (p.c (q.position - s) + q.c (s - p.position)) /
// (q.position - p.position), truncated. Entries outside 0..255 are not written.
#pragma once

#include "kernel/types.h"
#include "sonar/records/sonar_records.h"

struct tPaletteControlPoint {
    i16 position = 0;
    u8 colour[3] = {};
};

// Constant: the built-in colour tables are ramped when the program is compiled.
constexpr void RampPalette(tSonarPalette& palette, const tPaletteControlPoint* points, i32 n) {
    if (!points) return;
    for (i32 i = 0; i + 1 < n; ++i) {
        const tPaletteControlPoint& p = points[i];
        const tPaletteControlPoint& q = points[i + 1];
        if (q.position <= p.position) continue;
        const i32 width = q.position - p.position;
        // Only the palette's own entries; the line still runs through p and q.
        const i32 from = p.position > 0 ? p.position : 0;
        const i32 to = q.position < 255 ? q.position : 255;
        for (i32 s = from; s <= to; ++s) {
            for (i32 c = 0; c < 3; ++c)
                palette.rgb[s][c] = u8((p.colour[c] * (q.position - s) + q.colour[c] * (s - p.position)) / width);
        }
    }
}
