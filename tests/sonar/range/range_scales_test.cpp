// Depth range ladders: the top indices, the range chosen for a depth and the window in
// which the present range may stay.
#include "sonar/range/range_scales.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace range_scales_test {

namespace {

constexpr f32 kNaN = std::numeric_limits<f32>::quiet_NaN();
constexpr f32 kInf = std::numeric_limits<f32>::infinity();

TEST(RangeScales, TopIndexIsTheLargestEntryNotAboveTenThousandFeet) {
    EXPECT_EQ(RangeTopIndex(kRangeUnitFeet), 25);
    EXPECT_EQ(RangeTopIndex(kRangeUnitFathoms), 23);
    EXPECT_EQ(RangeTopIndex(kRangeUnitMetres), 23);
    EXPECT_EQ(SonarRangeTable[kRangeUnitFeet][25], 10000);
    EXPECT_EQ(SonarRangeTable[kRangeUnitFathoms][23], 1500);
    EXPECT_EQ(SonarRangeTable[kRangeUnitMetres][23], 3000);
}

TEST(RangeScales, FindRangeForDepthCases) {
    struct tCase {
        f32 range;
        f32 depth;
        u32 unit;
        f32 expected;
    };
    const tCase cases[] = {
        {100, 70, kRangeUnitFeet, 100},
        {100, 95, kRangeUnitFeet, 120},
        // Steps down 100 → 80 → 60 → 40 → 30 and stops: 20 × 0.828 is below 20.
        {100, 20, kRangeUnitFeet, 30},
        {10000, 9500, kRangeUnitFeet, 10000},
        {10000, 20000, kRangeUnitFeet, 10000},
        {3000, 2900, kRangeUnitMetres, 3000},
        {3000, 1e9f, kRangeUnitMetres, 3000},
        {1500, 1e9f, kRangeUnitFathoms, 1500},
        // A range off the ladder starts from the first entry not below it.
        {90, 70, kRangeUnitFeet, 100},
        {99999, 50000, kRangeUnitMetres, 3000},
        // Never below entry 0.
        {5, 0, kRangeUnitFeet, 5},
        {1, -10, kRangeUnitFathoms, 1},
        {0, 0, kRangeUnitMetres, 2},
        // A big jump up from the bottom of the ladder.
        {5, 500, kRangeUnitFeet, 600},
        {2, 50, kRangeUnitMetres, 60},
        // Not a number compares false everywhere: the first entry not below nothing.
        {kNaN, 30, kRangeUnitFeet, 40},
        {60, kNaN, kRangeUnitFeet, 60},
        {kInf, 10, kRangeUnitFeet, 15},
        {60, kInf, kRangeUnitFathoms, 1500},
        {60, -kInf, kRangeUnitFeet, 5},
    };
    for (const tCase& c : cases) {
        EXPECT_EQ(FindRangeForDepth(c.range, c.depth, c.unit), c.expected)
            << "range " << c.range << " depth " << c.depth << " unit " << c.unit;
    }
}

TEST(RangeScales, IsDepthInRangeWindowCases) {
    struct tCase {
        f32 range;
        f32 depth;
        u32 unit;
        bool expected;
    };
    const tCase cases[] = {
        {100, 70, kRangeUnitFeet, true},
        {100, 60, kRangeUnitFeet, true},
        {100, 92, kRangeUnitFeet, true},
        {100, 59.9f, kRangeUnitFeet, false},
        {100, 92.1f, kRangeUnitFeet, false},
        {100, 95, kRangeUnitFeet, false},
        // The top entry is not searched.
        {10000, 9000, kRangeUnitFeet, false},
        {8000, 6000, kRangeUnitFeet, true},
        {3000, 2500, kRangeUnitMetres, false},
        {2500, 2000, kRangeUnitMetres, true},
        {1500, 1200, kRangeUnitFathoms, false},
        {1200, 1000, kRangeUnitFathoms, true},
        // Off the ladder, or not whole.
        {90, 70, kRangeUnitFeet, false},
        {99.5f, 70, kRangeUnitFeet, false},
        {100.04f, 70, kRangeUnitFeet, true},
        {99999, 70000, kRangeUnitMetres, false},
        // Fathom entries that are no feet entry.
        {6, 5, kRangeUnitFathoms, true},
        {6, 5, kRangeUnitFeet, false},
        {kNaN, 5, kRangeUnitFeet, false},
        {100, kNaN, kRangeUnitFeet, false},
        {kInf, 1e30f, kRangeUnitFeet, false},
    };
    for (const tCase& c : cases) {
        EXPECT_EQ(IsDepthInRangeWindow(c.range, c.depth, c.unit), c.expected)
            << "range " << c.range << " depth " << c.depth << " unit " << c.unit;
    }
}

// A unit the three ladders do not know is read as feet.
TEST(RangeScales, UnitAboveTwoIsFeet) {
    for (u32 unit : {3u, 4u, 7u, 100u, 0xFFFFFFFFu}) {
        EXPECT_EQ(RangeTopIndex(unit), 25) << unit;
        EXPECT_EQ(FindRangeForDepth(100, 95, unit), 120) << unit;
        EXPECT_EQ(FindRangeForDepth(5, 9500, unit), 10000) << unit;
        EXPECT_EQ(FindRangeForDepth(100, 20, unit), 30) << unit;
        EXPECT_TRUE(IsDepthInRangeWindow(100, 70, unit)) << unit;
        EXPECT_TRUE(IsDepthInRangeWindow(8000, 6000, unit)) << unit;
        EXPECT_FALSE(IsDepthInRangeWindow(10000, 9000, unit)) << unit;
    }
}

// Every ladder entry as the present range, over a grid of depths, in every unit: the
// result is a ladder entry (never a filler), choosing again from it keeps it, and below
// the top it leaves the depth at most 92 % of it; the range it gives lets the depth stay
// whenever the depth is inside 60 %..92 % of it below the top.
TEST(RangeScales, EveryEntryOverADepthGrid) {
    for (u32 unit = 0; unit < kRangeUnitCount; ++unit) {
        const int top = RangeTopIndex(unit);
        const f32 topRange = static_cast<f32>(SonarRangeTable[unit][top]);
        std::vector<f32> depths;
        for (f32 d = 0; d <= topRange * 1.2f; d += (d < 50 ? 0.25f : d < 1000 ? 3.7f : 61.3f)) depths.push_back(d);
        for (int i = 0; i <= top; ++i) {
            const f32 range = static_cast<f32>(SonarRangeTable[unit][i]);
            for (f32 depth : depths) {
                const f32 result = FindRangeForDepth(range, depth, unit);
                ASSERT_NE(result, static_cast<f32>(kRangeUnused));
                bool inLadder = false;
                int index = 0;
                for (int k = 0; k <= top; ++k) {
                    if (static_cast<f32>(SonarRangeTable[unit][k]) == result) {
                        inLadder = true;
                        index = k;
                    }
                }
                ASSERT_TRUE(inLadder) << result;
                ASSERT_EQ(FindRangeForDepth(result, depth, unit), result)
                    << "unit " << unit << " range " << range << " depth " << depth;
                if (index < top) {
                    ASSERT_LE(depth, 0.92 * result) << "unit " << unit << " range " << range << " depth " << depth;
                    if (depth >= 0.6 * result) {
                        ASSERT_TRUE(IsDepthInRangeWindow(result, depth, unit));
                    }
                }
            }
        }
    }
}

} // namespace

} // namespace range_scales_test
