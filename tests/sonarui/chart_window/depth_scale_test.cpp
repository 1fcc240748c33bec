// The depth scale: its steps, labels and ticks, and the ranges it refuses to draw.
#include "sonarui/chart_window/depth_scale.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace depth_scale_test {

namespace {

// Returns the label as UTF-8 so that it compares with a plain literal; the zeroed buffer also ends
// the string.
std::string Text(const tString& s) {
    char buffer[64] = {};
    s.ToUtf8(buffer, sizeof buffer);
    return buffer;
}

// The smallest step that keeps the labels far enough apart is taken. A span of 100 over 480 rows
// gets 20 (96 rows apart), as 10 would leave 48; over 240 rows 20 leaves 48, so 50 is taken.
TEST(SonarDepthScale, StepsKeepMajorLabelsAbout55PixelsApart) {
    struct {
        f64 span;
        i32 rows;
        f64 major, minor;
    } cases[] = {
        {1.0, 480, 0.2, 0.05},    {60, 480, 10, 2},   {100, 480, 20, 5},   {100, 240, 50, 10},
        {1000, 480, 200, 50},     {30, 480, 5, 1},    {15, 480, 2, 0.5},  {0.5, 480, 0.1, 0.02},
        // Past the 15th step the last one is taken.
        {1e9, 480, 10000, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.span << " over " << c.rows);
        const tScaleSteps s = ScaleStepsFor(c.span, c.rows);
        EXPECT_EQ(s.major, c.major);
        EXPECT_EQ(s.minor, c.minor);
    }
}

TEST(SonarDepthScale, LabelsAreWholeNearWholeNumbers) {
    EXPECT_EQ(Text(ScaleTopLabel(0.0)), "0");
    EXPECT_EQ(Text(ScaleTopLabel(12.05)), "12");
    // 12.25 is exact in binary, a true tie: it must round up, where half-to-even would print 12.2.
    EXPECT_EQ(Text(ScaleTopLabel(12.25)), "12.3");
    EXPECT_EQ(Text(ScaleBottomLabel(60.0)), "60");
    EXPECT_EQ(Text(ScaleBottomLabel(18.29)), "18.3");
    EXPECT_EQ(Text(ScaleBottomLabel(121.9)), "122");  // whole from 100 on
    EXPECT_EQ(Text(ScaleMajorLabel(0.4, {0.2, 0.05})), "0.4");
    EXPECT_EQ(Text(ScaleMajorLabel(40.0, {10, 2})), "40");
}

TEST(SonarDepthScale, TicksAndNumbersOfAShownRange) {
    // The second member is the span, not the end; DrawableRange below takes start and end instead.
    const tShownRange range{0, 60};
    const tScaleSteps steps = ScaleStepsFor(60, 480);
    std::vector<f64> minor, major;
    // 2 to 58 holds 29 multiples of 2; the 5 that are multiples of 10 belong to the major numbers,
    // which leaves 24.
    ForEachMinorTick(range, steps, 480, [&](f64 d) { minor.push_back(d); });
    ForEachMajorNumber(range, steps, 480, [&](f64 d) { major.push_back(d); });
    // Every 2 ft but the multiples of 10, from 2 to 58.
    ASSERT_EQ(minor.size(), 24u);
    EXPECT_EQ(minor.front(), 2);
    EXPECT_EQ(minor.back(), 58);
    for (f64 d : minor) EXPECT_NE(std::fmod(d, 10), 0) << d;
    // 10 .. 50: the bottom label stands at 60.
    EXPECT_EQ(major, (std::vector<f64>{10, 20, 30, 40, 50}));
}

TEST(SonarDepthScale, RangesThatAreNoRangeDrawNothing) {
    const f64 nan = std::numeric_limits<f64>::quiet_NaN();
    const f64 inf = std::numeric_limits<f64>::infinity();
    EXPECT_TRUE(DrawableRange(0, 60));
    EXPECT_FALSE(DrawableRange(60, 60));
    EXPECT_FALSE(DrawableRange(60, 0));
    // Every ordered comparison with NaN is false, so a check that only rejects end <= start would
    // let it through.
    EXPECT_FALSE(DrawableRange(0, nan));
    EXPECT_FALSE(DrawableRange(nan, 60));
    EXPECT_FALSE(DrawableRange(0, inf));
    // Rows of depths far outside a range stay integers.
    EXPECT_EQ(DepthRow({0, 1e-30}, 1e30, 480), 16777216);
    // The unclamped row would be about -8e300, and converting that to an integer is undefined in
    // C++.
    EXPECT_EQ(DepthRow({0, 60}, -1e300, 480), -16777216);
    // A span of 0 gives row 0 instead of a division by zero.
    EXPECT_EQ(DepthRow({0, 0}, 10, 480), 0);
}

TEST(SonarDepthScale, AHugeSpanStopsAfterThePanesRows) {
    const tShownRange range{0, 1e15};
    // Even the largest minor step, 2000, would mean 5e11 ticks here, so the loops need the row
    // count as their bound.
    const tScaleSteps steps = ScaleStepsFor(range.span, 480);
    i32 minor = 0, major = 0;
    ForEachMinorTick(range, steps, 480, [&](f64) { ++minor; });
    ForEachMajorNumber(range, steps, 480, [&](f64) { ++major; });
    EXPECT_LE(minor, 480);
    EXPECT_LE(major, 480);
}

} // namespace

} // namespace depth_scale_test
