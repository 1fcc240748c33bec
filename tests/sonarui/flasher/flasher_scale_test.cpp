// The flasher's range, scale and indicator arithmetic: label and tick steps, the ticks of
// a range on both ring modes, the labels, the bottom zoom's steps, and ranges the dial
// cannot show.
#include "sonarui/flasher/flasher_geometry.h"
#include "sonarui/flasher/flasher_range.h"
#include "sonarui/flasher/flasher_scale.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace flasher_scale_test {

namespace {

std::string Text(const tString& s) {
    char buffer[64];
    s.ToUtf8(buffer, sizeof buffer);
    return buffer;
}

// The vector is first sized to kFlasherMaxTicks so FlasherScaleTicks has room to write, then cut
// to the count it returns. A count of 0 leaves it empty, which is how the tests see a refused
// range.
std::vector<tFlasherTick> Ticks(const tFlasherRange& range, u16 mode) {
    std::vector<tFlasherTick> ticks(kFlasherMaxTicks);
    ticks.resize(size_t(FlasherScaleTicks(range, mode, ticks.data(), kFlasherMaxTicks)));
    return ticks;
}

TEST(FlasherScale, StepsKeepAboutNineLabelsATurn) {
    // The label step is the first one not below span / 9.230769. A quotient that just equals a
    // step still takes it: 9.230769 gives 1 and so {1, 0.2}. 0.923 gives 0.09999 and stays on 0.1,
    // while 0.93 gives 0.1008 and moves up to 0.2. The last row takes whatever is left, so 1.0e5
    // keeps 10000 although its quotient is 10833.
    struct {
        f64 span;
        tFlasherScaleSteps steps;
    } const cases[] = {
        {30, {5, 1}},          // 30 / 9.230769 = 3.25
        {0.5, {0.1, 0.02}},    {0.923, {0.1, 0.02}}, {0.93, {0.2, 0.05}},
        {9.230769, {1, 0.2}},  {60, {10, 2}},         {100, {20, 5}},      {1000, {200, 50}},
        {46153, {5000, 1000}}, {46154, {10000, 2000}}, // past the 15 tested rows: the 16th
        {1.0e5, {10000, 2000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.span);
        EXPECT_EQ(FlasherScaleSteps(c.span), c.steps);
    }
}

TEST(FlasherScale, WholeRingTicksStopOneTickBeforeTheEnd) {
    // A whole turn is 184 steps, so the tick at 30 feet would land on the top again, where 0
    // stands; it is left out.
    const std::vector<tFlasherTick> ticks = Ticks({0, 30, 30}, kFlasherWholeRing);
    ASSERT_EQ(ticks.size(), 29u); // 1 .. 29 feet
    std::vector<i32> majors;
    for (const tFlasherTick& t : ticks) {
        if (!t.major) continue;
        majors.push_back(t.step);
        EXPECT_FALSE(t.endFont) << "no label within the last tick step";
    }
    // 5, 10, 15, 20, 25 feet at RoundToInt(d x 184 / 30).
    EXPECT_EQ(majors, (std::vector<i32>{31, 61, 92, 123, 153}));
    // 1 foot is 184 / 30 = 6.13, rounded to 6; 29 feet is 177.87, rounded to 178.
    EXPECT_EQ(ticks.front().step, 6);
    EXPECT_EQ(ticks.back().step, 178);
}

TEST(FlasherScale, SplitRingTicksReachTheEndHalfWayRound) {
    // Here the range covers only 92 steps, half the turn, so its end no longer meets its start and
    // the tick at 30 feet is kept. 5 feet falls at 5 x 92 / 30 = 15.33, step 15.
    const std::vector<tFlasherTick> ticks = Ticks({0, 30, 30}, kFlasherSplitRing);
    ASSERT_EQ(ticks.size(), 30u);
    EXPECT_EQ(ticks.back().step, 92);
    EXPECT_TRUE(ticks.back().major);
    EXPECT_TRUE(ticks.back().endFont);
    EXPECT_EQ(Text(FlasherScaleLabel(ticks.back().value, FlasherScaleSteps(30))), "30");
    EXPECT_FALSE(ticks[28].endFont);
    EXPECT_EQ(ticks[4].step, 15); // 5 feet
}

TEST(FlasherScale, RangesOffTheSurfaceStartOneTickPastTheStart) {
    // 12.3 .. 42.3 feet: ticks from 14 (the first multiple of 1 a tick past 12.3 + 1).
    const std::vector<tFlasherTick> ticks = Ticks({12.3f, 42.3f, 30.0f}, kFlasherWholeRing);
    ASSERT_FALSE(ticks.empty());
    EXPECT_NEAR(ticks.front().value, 14.0, 0.001);
    EXPECT_EQ(ticks.front().step, 10); // RoundToInt(1.7 x 184 / 30) = 10
    // Major ticks follow multiples of the label step in depth, not a count from the first tick, so
    // the second tick is already one.
    EXPECT_TRUE(ticks[1].major);       // 15
}

TEST(FlasherScale, LabelsByStepAndStart) {
    // The values sit a little above the round number, and the label must not show the excess. A
    // label step of 0.5 keeps one decimal; steps of 5 and 200 print whole numbers.
    EXPECT_EQ(Text(FlasherScaleLabel(5.0001, {5, 1})), "5");
    EXPECT_EQ(Text(FlasherScaleLabel(0.5001, {0.5, 0.1})), "0.5");
    EXPECT_EQ(Text(FlasherScaleLabel(1000.0001, {200, 50})), "1000");
    // A start shows its decimal only where it counts: 1.5 keeps it, 2.05 drops to 2, and 10.5 is
    // rounded up to a whole 11.
    struct {
        f32 start;
        const char* text;
    } const starts[] = {
        {0.0f, "0"}, {20.0f, "20"}, {2.05f, "2"}, {1.5f, "1.5"}, {-1.5f, "-1.5"}, {0.5f, "0.5"}, {10.5f, "11"},
    };
    for (const auto& c : starts) {
        SCOPED_TRACE(c.start);
        EXPECT_EQ(Text(FlasherStartLabel(c.start)), c.text);
    }
}

TEST(FlasherScale, BottomZoomTicksFillTheSecondHalf) {
    // All the steps lie between 92, half way round, and the full turn at 184. The gaps are 6
    // except for one of 5, from 137 to 142, because each step is rounded separately.
    const i32 expected[kFlasherZoomTicks] = {107, 113, 119, 125, 131, 137, 142, 148, 154, 160, 166, 172, 178};
    for (i32 n = 0; n < kFlasherZoomTicks; ++n) EXPECT_EQ(FlasherZoomTickStep(n), expected[n]) << n;
}

TEST(FlasherRange, RangeTakesTheKeelOffsetAndTheDisplayUnit) {
    // The keel offset shifts both ends and leaves the span alone.
    EXPECT_EQ(FlasherRangeOf(0.0f, 60.0f, 1.5f, 1.0), (tFlasherRange{1.5f, 61.5f, 60.0f}));
    // The last argument multiplies feet into the display unit: 100 x 0.3048 = 30.48.
    const tFlasherRange metres = FlasherRangeOf(0.0f, 100.0f, 0.0f, 0.3048);
    EXPECT_FLOAT_EQ(metres.end, 30.48f);
    EXPECT_FLOAT_EQ(metres.span, 30.48f);
}

TEST(FlasherRange, IndicatorStepsAlongTheRangeOnly) {
    const tFlasherRange r{0, 60, 60};
    // The step is rounded first and checked afterwards. At 59.9 feet, 59.9 x 184 / 60 = 183.7
    // rounds to 184, one past the last step, and gives -1. At -0.1 feet, -0.31 rounds to 0 and is
    // still shown, but at -0.2, -0.61 rounds to -1 and is not. The split ring does the same with
    // 92 steps.
    struct {
        f32 depth;
        u16 mode;
        i32 step;
    } const cases[] = {
        {30.0f, kFlasherWholeRing, 92}, {0.0f, kFlasherWholeRing, 0},    {59.0f, kFlasherWholeRing, 181},
        {59.9f, kFlasherWholeRing, -1}, // step 184
        {-0.1f, kFlasherWholeRing, 0},  {-0.2f, kFlasherWholeRing, -1},  {-5.0f, kFlasherWholeRing, -1},
        {30.0f, kFlasherSplitRing, 46}, {59.0f, kFlasherSplitRing, 90},  {59.9f, kFlasherSplitRing, -1},
        {std::numeric_limits<f32>::quiet_NaN(), kFlasherWholeRing, -1},
        {std::numeric_limits<f32>::infinity(), kFlasherWholeRing, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.depth << " mode " << c.mode);
        EXPECT_EQ(FlasherIndicatorStep(r, c.depth, c.mode), c.step);
    }
}

TEST(FlasherRange, RangesTheDialCannotShowGiveNoScaleAndNoIndicator) {
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    const f32 inf = std::numeric_limits<f32>::infinity();
    // In the last case neighbouring f32 values are 64 apart near 1.0e9, wider than the 50 foot
    // tick step of a 1000 foot span.
    const tFlasherRange cases[] = {
        {20, 20, 0},      // end not below the start: nothing to divide by
        {60, 0, -60},     // upside down
        {0, 0, 0},
        {nan, 60, nan},   {0, nan, nan},  {0, inf, inf}, {-inf, 0, inf},
        {0, 3.0e38f, 3.0e38f}, // a huge span: ticks for ages
        {1.0e9f, 1.0e9f + 1000.0f, 1000.0f},
    };
    for (const tFlasherRange& r : cases) {
        SCOPED_TRACE(::testing::Message() << r.start << " .. " << r.end);
        EXPECT_FALSE(FlasherRangeUsable(r));
        EXPECT_EQ(Ticks(r, kFlasherWholeRing).size(), 0u);
        // In a usable range the start itself is step 0, so -1 here comes from the range being
        // refused, not from the depth.
        EXPECT_EQ(FlasherIndicatorStep(r, r.start, kFlasherWholeRing), -1);
        EXPECT_EQ(FlasherIndicatorStep(r, 10.0f, kFlasherSplitRing), -1);
    }
    EXPECT_TRUE(FlasherRangeUsable({0, 1000, 1000}));
    // A start above the surface is no reason to refuse a range.
    EXPECT_TRUE(FlasherRangeUsable({-3, 0.5f, 3.5f}));
}

} // namespace

} // namespace flasher_scale_test
