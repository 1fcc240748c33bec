/*
 * Turns a depth span into round steps, walks the ticks of a range in rising depth and formats the
 * labels. FlasherScaleTicks takes its steps from FlasherScaleSteps, and FlasherScaleLabel needs
 * the steps of the same span to choose its decimals.
 */
#include "sonarui/flasher/flasher_scale.h"

#include "lib/math/math_round.h"
#include "sonarui/flasher/flasher_geometry.h"

#include <cmath>

namespace {

// Label steps rise from row to row, so the first row that is large enough is also the finest one
// that fits.
constexpr tFlasherScaleSteps kSteps[] = {
    {0.1, 0.02}, {0.2, 0.05}, {0.5, 0.1},  {1, 0.2},     {2, 0.5},     {5, 1},       {10, 2},       {20, 5},
    {50, 10},    {100, 20},   {200, 50},   {500, 100},   {1000, 200},  {2000, 500},  {5000, 1000},  {10000, 2000},
};
constexpr i32 kTestedRows = 15;
// About nine and a quarter labels a turn.
constexpr f64 kLabelsPerTurn = 9.230769;

} // namespace

tFlasherScaleSteps FlasherScaleSteps(f64 span) {
    // A span of 60 wants 6.5 a label, which gives the row {10, 2}.
    const f64 wanted = span / kLabelsPerTurn;
    for (i32 i = 0; i < kTestedRows; ++i)
        if (kSteps[i].label >= wanted) return kSteps[i];
    return kSteps[kTestedRows];
}

i32 FlasherScaleTicks(const tFlasherRange& range, u16 ringMode, tFlasherTick* out, i32 max) {
    if (!FlasherRangeUsable(range) || !out || max <= 0) return 0;
    const f64 start = range.start;
    const f64 span = range.span;
    const tFlasherScaleSteps steps = FlasherScaleSteps(span);
    const f64 t = steps.tick;
    // Half a dial step, expressed in depth.
    const f64 halfStep = span / kFlasherSteps / 2.0;
    const f64 turn = FlasherTurnSpan(range, ringMode);
    const f64 limit = f64(range.end) + halfStep - (ringMode == kFlasherSplitRing ? 0.0 : t);

    // Ticks lie on multiples of t, not at offsets from the start: with start 3 and t 2 the first
    // is 6. The 0.0001 keeps rounding in the repeated sums from dropping d just under start + t,
    // which would skip a tick.
    f64 d = f64(RoundToInt(start / t) - 1) * t + 0.0001;
    while (d < start + t) d += t;
    i32 n = 0;
    // A turn holds at most ~9.2 labels of 5 ticks each; the count bounds the walk anyway.
    for (; d <= limit && n < max && n < kFlasherMaxTicks; d += t) {
        tFlasherTick& tick = out[n++];
        tick.step = RoundToInt((d - start) * kFlasherSteps / turn);
        tick.value = d;
        // The tolerance absorbs the 0.0001 and the summing error, so 20.0001 still counts as a
        // multiple of 10.
        tick.major = std::fabs(d - std::round(d / steps.label) * steps.label) <= halfStep;
        tick.endFont = d > limit - t;
    }
    return n;
}

tString FlasherScaleLabel(f64 value, const tFlasherScaleSteps& steps) {
    return steps.label < 1.0 ? tString(value, 1) : tString(value, 0);
}

tString FlasherStartLabel(f32 start) {
    const f64 s = start;
    // Zero is tested first because 0 / 0 would be NaN. A start of 20.5 has the ratio 0.024 and
    // counts as whole; 2.5 has 0.2 and keeps its decimal.
    const bool whole = s == 0.0 || std::fmod(s, 1.0) / s <= 0.1;
    return tString(s, whole ? 0 : 1);
}

i32 FlasherZoomTickStep(i32 n) {
    // Each division truncates, so their order matters: n = 0 gives 51, 23, 11 and step 107; n = 12
    // gives step 178.
    const i32 p = 360 + 180 * n;
    return ((p / 7) * 164 / 360) / 2 + 96;
}
