/*
 * Sets up and reads out the state a channel carries between columns. Setup leaves the old floors
 * and average in place and only raises the flags that make the next passes replace them.
 */
#include "sonar/history/sample_history.h"

#include <algorithm>

tSampleHistory::tSampleHistory() {
    for (i32& floor : noiseFloor_) floor = kFreshNoiseFloor;
}

void tSampleHistory::Setup(f32 unitsPerRow, f32 rangeTop, f32 rangeBottom, u32 mode) {
    unitsPerRow_ = unitsPerRow;
    rangeTop_ = rangeTop;
    rangeBottom_ = rangeBottom;
    mode_ = mode;
    suppressionFirstPass_ = 1;
    smoothingFirstPass_ = 1;
}

void tSampleHistory::FloorLevels(u8* out) const {
    for (i32 i = 0; i < kSampleHistoryRows; ++i) out[i] = u8(std::clamp(noiseFloor_[i] / 16, 0, 255));
}
