/*
 * Converts between the stored range, in feet below the transducer, and the whole-unit limits below
 * the surface that the user edits. LimitsUnitOf supplies the factor and bounds that the other
 * functions take; OpenLimits goes from record to edits, CheckLimits goes back, and KeepsAutoRange
 * judges a check that was accepted. Nothing is kept between calls.
 */
#include "sonarui/limits/limits_rules.h"

#include "lib/math/math_round.h"
#include "lib/settings/units.h"
#include "sonar/range/range_scales.h"

namespace {

f64 KeelInUnit(f32 keelFeet, const tLimitsUnit& unit) { return f64(keelFeet) * unit.factor; }

// A stored end shown in the unit with the keel offset, as the edits hold it.
i32 ShownEnd(f32 feet, f64 keel, const tLimitsUnit& unit) {
    // Rounding comes before the offset: 10.4 feet at factor 1 with a keel of -1.5 gives 10 - 1.5 =
    // 8.5, shown as 8.
    return i16(TruncateToInt(f64(RoundToInt(f64(feet) * unit.factor)) + keel));
}

} // namespace

tLimitsUnit LimitsUnitOf(const UnitsSettings& units, u32 maxRangeFeet) {
    tLimitsUnit u;
    const i32 depth = units.choice[kUnitsDepth];
    u.unit = depth >= 0 && depth < i32(kRangeUnitCount) ? u32(depth) : kRangeUnitFeet;
    u.factor = DepthUnitFactor(i32(u.unit)) * DepthScaleFactor(units.choice[kUnitsDepthScale]);
    u.minimumGap = SonarRangeTable[u.unit][0];
    u.maximumDepth = TruncateToInt(f64(maxRangeFeet) * u.factor);
    return u;
}

tLimitsShown OpenLimits(f32 rangeTop, f32 rangeBottom, f32 keelFeet, const tLimitsUnit& unit) {
    const f64 keel = KeelInUnit(keelFeet, unit);
    const i32 g = unit.minimumGap;
    const i32 m = unit.maximumDepth;
    tLimitsShown s;
    s.lower = ShownEnd(rangeBottom, keel, unit);
    s.upper = ShownEnd(rangeTop, keel, unit);
    i32 gap = s.lower - s.upper;
    if (gap < g) {
        gap = g;
        s.lower = s.upper + g;
    } else if (gap > m) {
        gap = m;
        s.lower = m + s.upper;
    }
    // Both ends move up together so that the gap survives: with m = 1000, limits 990 and 1010
    // become 980 and 1000.
    if (s.lower > m) {
        s.lower = m;
        s.upper = m - gap;
    }
    s.editMinimum = TruncateToInt(keel);
    s.editMaximum = m - 1;
    return s;
}

tLimitsCheck CheckLimits(i32 lower, i32 upper, f32 keelFeet, const tLimitsUnit& unit) {
    const f64 keel = KeelInUnit(keelFeet, unit);
    const i32 whole = TruncateToInt(keel);
    // With a keel of 2.5 an upper limit of 1 becomes 2, so top is 0 and the range starts at the
    // transducer, not above it.
    if (keel > f64(upper)) upper = whole;
    if (f64(lower) < keel) lower = whole;
    // 64-bit: a keel offset near the 32-bit ends must not wrap the difference.
    const i64 below = i64(lower) - whole;
    const i64 top = i64(upper) - whole;
    tLimitsCheck c;
    // Limits entered the wrong way round give a negative difference and are refused here too.
    if (below - top < unit.minimumGap) {
        c.verdict = tLimitsVerdict::kGapTooSmall;
        c.quoted = unit.minimumGap;
    } else if (below > unit.maximumDepth) {
        c.verdict = tLimitsVerdict::kTooDeep;
        c.quoted = unit.maximumDepth;
    } else {
        c.rangeTop = f32(f64(top) / unit.factor);
        c.rangeBottom = f32(f64(below) / unit.factor);
        c.lowerBelowTransducer = i32(below);
    }
    return c;
}

bool KeepsAutoRange(const tLimitsCheck& accepted, f64 depthFeet, f32 keelFeet, const tLimitsUnit& unit) {
    // Exact comparison works because a top of 0 divided by the factor stays 0.
    if (accepted.rangeTop != 0.0f) return false;
    // A NaN depth fails the bounds test below and also returns false.
    const f64 depth = (depthFeet - f64(keelFeet)) * unit.factor;
    // A depth no float holds is in no window.
    if (!(depth > -1e30 && depth < 1e30)) return false;
    return IsDepthInRangeWindow(f32(accepted.lowerBelowTransducer), f32(depth), unit.unit);
}
