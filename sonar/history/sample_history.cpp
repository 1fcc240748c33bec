#include "sonar/history/sample_history.h"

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
