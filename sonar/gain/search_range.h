// How deep the next column's bottom is searched for, and the band value of a depth span.
#pragma once

#include "kernel/types.h"

// The band value of a depth span: one less than the next band threshold of the row
// when the span reaches threshold 0 or 1; else the short-range band value (the first
// low gate) in preset 1, otherwise 0.
f32 RangeBandValue(f32 span, u32 frequency, u32 preset);

// The column processor's bottom state that the search depends on.
struct tSearchRangeInput {
    f32 depth = 60.0f;          // current depth (display units)
    f32 displayedSpan = 60.0f;  // span of the display column
    i32 countdown = 0;          // search countdown
    i32 confidence = 0;         // lock confidence 0..42
    bool searching = true;      // search flag: no bottom locked
    u32 frequency = 0;
    u32 preset = 0;             // record 108
    f32 maxRange = 0;           // the model's deepest range; 0: no limit
};

// The depth down to which the bottom is searched: around the locked depth, or by the
// band thresholds and the countdown while searching; never past the model's range.
f32 SearchRange(const tSearchRangeInput& in);
// The same with the emulated model's deepest range.
f32 SearchRangeForModel(tSearchRangeInput in);
