/*
 * Works out the next LCD test value, keeping the growing step and the last direction in a record
 * the caller owns.
 */
#include "factory/display_test/contrast_trim.h"

namespace {
constexpr u16 kFirstStep = 3;
constexpr u16 kStepGrowsBelow = 10;
} // namespace

i16 TrimContrast(tContrastTrim& trim, i16 value, i16 direction) {
    const bool reversed = direction == kTrimDown ? trim.lastDirection < 0 : trim.lastDirection > 0;
    if (reversed) {
        trim.step = kFirstStep;
    } else if (trim.step < kStepGrowsBelow) {
        trim.step = u16(trim.step + kFirstStep);
    }
    trim.lastDirection = direction;
    const i32 next = direction == kTrimDown ? i32(value) - trim.step : i32(value) + trim.step;
    // From 295 a step of 3 gives 298; the repeat's 6 would give 304, so 298 stays, though the step
    // is now 6.
    return next > -kContrastTrimLimit && next < kContrastTrimLimit ? i16(next) : value;
}
