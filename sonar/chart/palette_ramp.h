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

void RampPalette(tSonarPalette& palette, const tPaletteControlPoint* points, i32 n);
