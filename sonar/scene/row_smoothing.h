// Smoothing of successive sonar rows, one state per channel (and one for the display
// column). Deep ranges average each sample with the previous output; shallower ranges
// keep the sample's minimum over the last N rows, which removes single-ping speckle.
#pragma once

#include "kernel/types.h"

inline constexpr i32 kSmoothingRows = 8;
inline constexpr i32 kSmoothingSamples = 1920;
inline constexpr f32 kAveragingRangeEnd = 200.0f; // range end from which rows are averaged

struct tRowSmoothing {
    u8 history[kSmoothingRows][kSmoothingSamples];
    u8 previous[kSmoothingSamples]; // the last output row
    i32 next;                       // slot the next row is stored in
};

// Empty history: its slots hold 255 so that they never lower a minimum.
void ResetRowSmoothing(tRowSmoothing* state);

// Smooths `row` (count samples, at most kSmoothingSamples) in place over `n` rows; n is
// cut to 1..kSmoothingRows (1 leaves the row as it is).
void SmoothRow(tRowSmoothing* state, u8* row, i32 count, i32 n, f32 rangeEnd);
