/*
 * Decides whether the automatic range end must move, comparing in the user's unit and answering in
 * feet.
 */
#include "sonar/range/auto_range.h"

#include <cmath>

#include "lib/math/math_round.h"
#include "sonar/range/range_scales.h"

bool NextAutoRangeEnd(f32 rangeEndFeet, f32 depthFeet, u32 unit, f32* newEndFeet) {
    if (!std::isfinite(rangeEndFeet) || !std::isfinite(depthFeet)) return false;
    const f64 factor = RangeUnitFactor(unit);
    const f32 range = static_cast<f32>(rangeEndFeet * factor);
    const f32 depth = static_cast<f32>(depthFeet * factor);
    if (IsDepthInRangeWindow(range, depth, unit)) return false;
    const f32 next = FindRangeForDepth(range, depth, unit);
    // At 10000 feet with depth 9500 the window test fails, but the ladder has no larger entry, so
    // the end stays.
    if (RoundToInt(static_cast<f64>(next) * 10.0) == RoundToInt(static_cast<f64>(range) * 10.0)) return false;
    if (newEndFeet) *newEndFeet = static_cast<f32>(next / factor);
    return true;
}
