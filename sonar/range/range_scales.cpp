#include "sonar/range/range_scales.h"

#include <atomic>

#include "lib/math/math_round.h"

const i32 SonarRangeTable[kRangeUnitCount][kRangeLadderSize] = {
    {5, 8, 10, 15, 20, 30, 40, 60, 80, 100, 120, 150, 200, 250, 300, 400, 600, 800, 1000, 1500, 2000, 3000, 4000,
     6000, 8000, 10000},
    {1, 2, 3, 4, 5, 6, 8, 10, 15, 20, 30, 40, 60, 80, 100, 150, 200, 300, 400, 600, 800, 1000, 1200, 1500,
     kRangeUnused, kRangeUnused},
    {2, 3, 5, 10, 15, 20, 25, 30, 40, 60, 80, 100, 150, 200, 250, 300, 400, 600, 800, 1000, 1500, 2000, 2500,
     3000, kRangeUnused, kRangeUnused},
};

namespace {

// Written once by the first caller of any task; every caller computes the same values,
// so a race only writes them twice.
std::atomic<int> gTopIndex[kRangeUnitCount] = {};

constexpr f64 kUnitFactor[kRangeUnitCount] = {1.0, 1.0 / 6.0, 0.3048};
constexpr f64 kLargestRangeFeet = 10000.0;

constexpr f64 kStepDownSmaller = 0.828;
constexpr f64 kStepDownPresent = 0.6;
constexpr f64 kStepUp = 0.92;

u32 LadderOf(u32 unit) { return unit < kRangeUnitCount ? unit : kRangeUnitFeet; }

int ComputeTopIndex(u32 unit) {
    const i32 limit = RoundToInt(kUnitFactor[unit] * kLargestRangeFeet);
    int top = kRangeLadderSize - 1;
    while (top > 0 && SonarRangeTable[unit][top] > limit) --top;
    return top;
}

} // namespace

void InitRangeTables() {
    if (gTopIndex[kRangeUnitFeet].load(std::memory_order_acquire) > 0) return;
    // Feet last: its index above 0 says that all three are there.
    for (u32 unit = kRangeUnitCount; unit-- > 0;) {
        gTopIndex[unit].store(ComputeTopIndex(unit), std::memory_order_release);
    }
}

int RangeTopIndex(u32 unit) {
    InitRangeTables();
    return gTopIndex[LadderOf(unit)].load(std::memory_order_acquire);
}

f32 FindRangeForDepth(f32 range, f32 depth, u32 unit) {
    const u32 ladder = LadderOf(unit);
    const i32* entry = SonarRangeTable[ladder];
    const int top = RangeTopIndex(ladder);

    int i = 0;
    while (i < top && entry[i] < range) ++i;
    f64 current = entry[i];
    // Each pass moves one way only (a step down leaves the depth below 82.8 % of the
    // new range, so no step up follows it), so the ladder's length bounds the passes.
    for (int pass = 0; pass <= kRangeLadderSize; ++pass) {
        const int before = i;
        if (i > 0 && entry[i - 1] * kStepDownSmaller > depth && current * kStepDownPresent > depth) {
            --i;
            current = entry[i];
        }
        if (current * kStepUp < depth && i < top) {
            ++i;
            current = entry[i];
        }
        if (i == before) break;
    }
    return static_cast<f32>(current);
}

bool IsDepthInRangeWindow(f32 range, f32 depth, u32 unit) {
    const u32 ladder = LadderOf(unit);
    const int top = RangeTopIndex(ladder);
    if (!(kStepDownPresent * range <= depth)) return false;
    if (!(depth <= kStepUp * range)) return false;
    const i32 tenths = RoundToInt(static_cast<f64>(range) * 10.0);
    if (tenths % 10 != 0) return false;
    const i32 whole = tenths / 10;
    for (int i = 0; i < top; ++i) {
        if (SonarRangeTable[ladder][i] == whole) return true;
    }
    return false;
}

f64 RangeUnitFactor(u32 unit) { return kUnitFactor[LadderOf(unit)]; }
