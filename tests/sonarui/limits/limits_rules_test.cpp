// The custom range dialog's numbers: the limits a stored range opens with, the check of
// entered limits, and the automatic range's decision, in every depth unit with and
// without a keel offset.
#include "lib/settings/units.h"
#include "sonarui/limits/limits_rules.h"

#include <gtest/gtest.h>

namespace {

// Only the depth choice is set and it is passed on unchecked, so a case can hand LimitsUnitOf a
// word outside the enumeration. The default of 400 feet is the model depth behind the limits 400,
// 66 and 121 quoted in the tables below.
tLimitsUnit Unit(i32 depthUnit, u32 maxFeet = 400) {
    UnitsSettings units;
    units.choice[kUnitsDepth] = depthUnit;
    return LimitsUnitOf(units, maxFeet);
}

TEST(LimitsUnit, GapAndDeepestRangeInTheUnit) {
    struct Case {
        i32 depthUnit;
        u32 maxFeet;
        i32 gap, deepest;
    } cases[] = {
        {kDepthFeet, 400, 5, 400},   {kDepthFathoms, 400, 1, 66}, {kDepthMetres, 400, 2, 121},
        {kDepthMetres, 1000, 2, 304}, {7, 1000, 5, 1000}, // a unit word beyond metres is feet
    };
    for (const Case& c : cases) {
        const tLimitsUnit u = Unit(c.depthUnit, c.maxFeet);
        EXPECT_EQ(u.minimumGap, c.gap) << c.depthUnit;
        EXPECT_EQ(u.maximumDepth, c.deepest) << c.depthUnit << " " << c.maxFeet;
    }
}

// Range and keel offset are each cut to whole units before they are added: 100 feet give 30 m and
// 10 feet give 3 m, so the lower limit is 33. With a 3-foot keel, converting the sum of 103 feet
// would give 31 instead of 30. A range past the deepest one keeps its span where it can: 390 to
// 450 moves up to 340 to 400.
TEST(LimitsOpen, StoredRangeShownWithKeelOffsetAndKeptInBounds) {
    struct Case {
        const char* what;
        i32 depthUnit;
        // Feet whatever the depth unit is; the expected limits in the next row are in that unit.
        f32 top, bottom, keel;
        i32 upper, lower, editMinimum;
    } cases[] = {
        {"feet as stored", kDepthFeet, 0, 100, 0, 0, 100, 0},
        {"narrower than the gap", kDepthFeet, 10, 12, 0, 10, 15, 0},
        {"keel offset added", kDepthFeet, 0, 100, 3, 3, 103, 3},
        {"negative keel offset", kDepthFeet, 0, 100, -2, -2, 98, -2},
        // 3 feet are 0.9144 m: the metres shown stay those of the range.
        {"metres, 3-foot keel", kDepthMetres, 0, 100, 3, 0, 30, 0},
        {"metres, 10-foot keel", kDepthMetres, 0, 100, 10, 3, 33, 3},
        {"fathoms, 6-foot keel", kDepthFathoms, 0, 60, 6, 1, 11, 1},
        {"wider than the deepest range", kDepthFeet, 0, 2000, 0, 0, 400, 0},
        {"below the deepest range", kDepthFeet, 390, 450, 0, 340, 400, 0},
        {"metres below the deepest range", kDepthMetres, 0, 500, 0, 0, 121, 0},
    };
    for (const Case& c : cases) {
        const tLimitsShown s = OpenLimits(c.top, c.bottom, c.keel, Unit(c.depthUnit));
        EXPECT_EQ(s.upper, c.upper) << c.what;
        EXPECT_EQ(s.lower, c.lower) << c.what;
        EXPECT_EQ(s.editMinimum, c.editMinimum) << c.what;
        // The edits stop one unit short of the deepest range, 399 in feet, even where the lower
        // limit shown is 400.
        EXPECT_EQ(s.editMaximum, Unit(c.depthUnit).maximumDepth - 1) << c.what;
    }
}

// Each value stands in for top, bottom and keel at once. Converting a NaN or a float beyond the
// integer's range to an integer is undefined in C++, so the test asks only that the results stay
// under the metre limits, 121 and one less.
TEST(LimitsOpen, RecordsNoFloatHoldsStillOpen) {
    const f32 inf = __builtin_inff();
    const f32 nan = __builtin_nanf("");
    for (f32 v : {inf, -inf, nan, 3e38f, -3e38f}) {
        const tLimitsShown s = OpenLimits(v, v, v, Unit(kDepthMetres));
        EXPECT_LE(s.lower, 121);
        EXPECT_LE(s.editMaximum, 120);
    }
}

TEST(LimitsCheck, RefusedPairsQuoteTheGapOrTheDeepestRange) {
    struct Case {
        const char* what;
        i32 depthUnit;
        i32 upper, lower;
        f32 keel;
        tLimitsVerdict verdict;
        // In the depth unit: the minimum gap or the deepest range, depending on the verdict.
        i32 quoted;
    } cases[] = {
        {"gap of 2 feet", kDepthFeet, 10, 12, 0, tLimitsVerdict::kGapTooSmall, 5},
        {"gap of 0 fathoms", kDepthFathoms, 3, 3, 0, tLimitsVerdict::kGapTooSmall, 1},
        {"gap of 1 metre", kDepthMetres, 4, 5, 0, tLimitsVerdict::kGapTooSmall, 2},
        // Both limits above the keel are raised to it: no gap is left.
        {"both above the keel", kDepthFeet, 0, 2, 3, tLimitsVerdict::kGapTooSmall, 5},
        // The edits stop at 399; a keel 2 feet above the transducer's reference adds 2.
        {"negative keel past the deepest", kDepthFeet, 0, 399, -2, tLimitsVerdict::kTooDeep, 400},
        // A 400-foot model reaches 121 m, not 400 m.
        {"400 m on a 400-foot model", kDepthMetres, 0, 400, 0, tLimitsVerdict::kTooDeep, 121},
        {"122 m on a 400-foot model", kDepthMetres, 0, 122, 0, tLimitsVerdict::kTooDeep, 121},
        {"67 fathoms on a 400-foot model", kDepthFathoms, 0, 67, 0, tLimitsVerdict::kTooDeep, 66},
    };
    for (const Case& c : cases) {
        // CheckLimits takes the lower limit first, while the table lists the upper first; both are
        // i32, so a swap would still compile.
        const tLimitsCheck r = CheckLimits(c.lower, c.upper, c.keel, Unit(c.depthUnit));
        EXPECT_EQ(r.verdict, c.verdict) << c.what;
        EXPECT_EQ(r.quoted, c.quoted) << c.what;
    }
}

// The keel is taken off in whole units before the conversion to feet: 33 m less 3 m is 30 m, or
// 98.43 feet. This mirrors the opening of a stored range.
TEST(LimitsCheck, AcceptedPairsBecomeFeetBelowTheTransducer) {
    struct Case {
        const char* what;
        i32 depthUnit;
        i32 upper, lower;
        f32 keel;
        f32 top, bottom;
    } cases[] = {
        {"feet", kDepthFeet, 10, 15, 0, 10, 15},
        {"feet less the keel", kDepthFeet, 13, 43, 3, 10, 40},
        {"upper above the keel raised", kDepthFeet, 0, 43, 3, 0, 40},
        {"negative keel", kDepthFeet, 0, 398, -2, 2, 400},
        {"metres, 3-foot keel", kDepthMetres, 0, 30, 3, 0, f32(30 / 0.3048)},
        {"metres, 10-foot keel", kDepthMetres, 3, 33, 10, 0, f32(30 / 0.3048)},
        {"121 m on a 400-foot model", kDepthMetres, 0, 121, 0, 0, f32(121 / 0.3048)},
        {"fathoms", kDepthFathoms, 2, 10, 0, 12, 60},
    };
    for (const Case& c : cases) {
        const tLimitsCheck r = CheckLimits(c.lower, c.upper, c.keel, Unit(c.depthUnit));
        // A refused pair has no range to compare, so the test stops here.
        ASSERT_EQ(r.verdict, tLimitsVerdict::kAccepted) << c.what;
        EXPECT_FLOAT_EQ(r.rangeTop, c.top) << c.what;
        EXPECT_FLOAT_EQ(r.rangeBottom, c.bottom) << c.what;
    }
}

// The bounds of 18 and 27.6 m are 60% and 92% of 30 m. At 17.9 m below the transducer the depth is
// just outside; with the 0.91 m keel left in, it would read 18.8 m and be held.
TEST(LimitsAutoRange, KeptOnlyForARangeFromTheTransducerAroundTheDepth) {
    struct Case {
        const char* what;
        i32 depthUnit;
        i32 upper, lower;
        f32 keel;
        f64 depthFeet; // as the depth value reads: below the surface
        bool kept;
    } cases[] = {
        {"100 ft around 70 ft", kDepthFeet, 0, 100, 0, 70, true},
        {"100 ft, 95 ft too deep", kDepthFeet, 0, 100, 0, 95, false},
        {"100 ft, 50 ft too shallow", kDepthFeet, 0, 100, 0, 50, false},
        {"not from the transducer", kDepthFeet, 5, 100, 0, 70, false},
        {"90 ft is no ladder range", kDepthFeet, 0, 90, 0, 70, false},
        // 30 m holds 18 .. 27.6 m below the transducer; 27.5 m lies 93.2 ft below the
        // surface with a 3-foot keel, 28.4 m if the keel were left in.
        {"metres less the keel", kDepthMetres, 0, 30, 3, 27.5 / 0.3048 + 3, true},
        {"metres, keel moves it out", kDepthMetres, 0, 30, 3, 17.9 / 0.3048 + 3, false},
        {"no depth", kDepthFeet, 0, 100, 0, __builtin_nan(""), false},
    };
    for (const Case& c : cases) {
        const tLimitsUnit u = Unit(c.depthUnit);
        // The range comes from the real check, so 30 m arrives as 98.43 feet and must still be
        // recognised as a ladder range in its own unit.
        const tLimitsCheck r = CheckLimits(c.lower, c.upper, c.keel, u);
        ASSERT_EQ(r.verdict, tLimitsVerdict::kAccepted) << c.what;
        EXPECT_EQ(KeepsAutoRange(r, c.depthFeet, c.keel, u), c.kept) << c.what;
    }
}

} // namespace
