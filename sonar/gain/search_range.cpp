/*
 * Chooses the search depth by one of two routes, locked or searching, and then applies the model's
 * limit to either.
 */
#include "sonar/gain/search_range.h"

#include "host/identity/model.h"
#include "sonar/gain/gain_tables.h"

f32 RangeBandValue(f32 span, u32 frequency, u32 preset) {
    u32 k = 0;
    while (k < kBandThresholdCount && !(BandThreshold(frequency, k) <= span)) ++k;
    // Span 200 at index 0 stops at k = 1 (130) and gives 13 - 1 = 12; k + 1 stays within the three
    // thresholds.
    if (k < 2) return BandThreshold(frequency, k + 1) - 1.0f;
    return preset == 1 ? FirstLowGate(frequency) : 0.0f;
}

namespace {

f32 LockedSearch(const tSearchRangeInput& in) {
    // Integer division: twice the depth only with no confidence at all.
    const i32 widen = (42 - in.confidence) / 42 + 1;
    f32 r = f32(widen) * in.depth + (in.depth >= 5.0f ? 15.0f : 10.0f);
    // Bites when a large depth is doubled: 600 would give 1215 and is cut to 1100.
    const f32 cap = in.depth + 500.0f;
    return r < cap ? r : cap;
}

f32 WithPresetLimit(f32 r, u32 preset) {
    const i32 limit = PresetSearchLimit(preset);
    return limit != 0 && f32(limit) < r ? f32(limit) : r;
}

f32 SearchingSearch(const tSearchRangeInput& in) {
    const i32 k = in.countdown > 0 ? in.countdown / 10 : 0;
    if (k < 3) {
        f32 r = WithPresetLimit(BandThreshold(in.frequency, u32(k)), in.preset);
        // This minimum comes after the preset limit and can exceed it.
        if (k == 0 && r < 0.9f * in.displayedSpan) r = 0.9f * in.displayedSpan;
        if (r == 0.0f) r = in.displayedSpan;
        return r;
    }
    i32 add = 0;
    // Odd tens search 10 to 100 past the depth, even tens only to it; countdown 190 adds 80.
    if (k % 2 == 1) {
        add = (230 - in.countdown) * 100 / 50;
        add = add < 10 ? 10 : add > 100 ? 100 : add;
    }
    return WithPresetLimit(in.depth + f32(add), in.preset);
}

} // namespace

f32 SearchRange(const tSearchRangeInput& in) {
    const f32 r = in.searching ? SearchingSearch(in) : LockedSearch(in);
    // The negated test also replaces a NaN with the limit.
    if (in.maxRange > 0.0f && !(r <= in.maxRange)) return in.maxRange;
    return r;
}

f32 SearchRangeForModel(tSearchRangeInput in) {
    in.maxRange = f32(GetProductMaxRange());
    return SearchRange(in);
}
