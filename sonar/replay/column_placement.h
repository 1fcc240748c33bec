// Places a replayed column of n samples covering [a, b] onto a target column of
// `targetCount` samples covering [S, E]: the overlap of the two ranges is stretched or
// shrunk by nearest sample onto its place in the target, and the rest of the target is 0.
//
// The target becomes all 0 when the channel is off (`enabled` false), the ranges do not
// overlap, or there is nothing to place: no samples, a column range or target range of
// no width (b <= a, E <= S) or a range that is not finite.
#pragma once

#include "kernel/types.h"

struct tColumnRange {
    f32 start = 0;
    f32 end = 0;
};

void PlaceColumn(const u8* samples, i32 n, tColumnRange column, tColumnRange target, bool enabled, u8* out,
                 i32 targetCount);
