/*
 * Converts the sonar's range to display units, decides whether the dial can show it and maps a
 * depth to a step. FlasherIndicatorStep tests the range itself before dividing by its span, so
 * callers may pass an unusable one.
 */
#include "sonarui/flasher/flasher_range.h"

#include "lib/math/math_round.h"
#include "sonarui/flasher/flasher_geometry.h"

#include <cmath>

tFlasherRange FlasherRangeOf(f32 top, f32 bottom, f32 offset, f64 factor) {
    tFlasherRange r;
    r.start = f32((f64(top) + f64(offset)) * factor);
    r.end = f32((f64(bottom) + f64(offset)) * factor);
    r.span = r.end - r.start;
    return r;
}

bool FlasherRangeUsable(const tFlasherRange& r) {
    return std::isfinite(r.start) && std::isfinite(r.end) && std::isfinite(r.span) && std::fabs(r.start) <= kFlasherMaxDepth &&
           std::fabs(r.end) <= kFlasherMaxDepth && r.span > 0.0f && r.span <= kFlasherMaxSpan;
}

i32 FlasherRangeSteps(u16 ringMode) { return ringMode == kFlasherSplitRing ? kFlasherSteps / 2 : kFlasherSteps; }

f64 FlasherTurnSpan(const tFlasherRange& range, u16 ringMode) {
    return ringMode == kFlasherSplitRing ? 2.0 * f64(range.span) : f64(range.span);
}

i32 FlasherIndicatorStep(const tFlasherRange& range, f32 depth, u16 ringMode) {
    if (!FlasherRangeUsable(range) || !std::isfinite(depth)) return -1;
    // For a range of 0 to 40, depth 10 gives step 46 on the whole ring and 23 on the split one.
    // Depth 40 on the whole ring gives 184, past the last step, and so -1.
    const i32 step = RoundToInt((f64(depth) - f64(range.start)) * kFlasherSteps / FlasherTurnSpan(range, ringMode));
    return step >= 0 && step < FlasherRangeSteps(ringMode) ? step : -1;
}
