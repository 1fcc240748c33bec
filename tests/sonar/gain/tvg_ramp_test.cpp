// The TVG ramp: its ends, a shifted range, and a rebuild only when the ends change.
#include "sonar/gain/tvg_ramp.h"

#include <limits>

#include <gtest/gtest.h>

#include "tests/support/trace_capture.h"

namespace {

tTvgSettings Settings(u16 third, f32 top, f32 bottom) {
    tTvgSettings s;
    s.third = third;
    s.rangeTop = top;
    s.rangeBottom = bottom;
    return s;
}

TEST(TvgRamp, ThirdValueThreeGivesARampFrom75ToZeroAndIsBuiltOnce) {
    fftest::tTraceCapture trace;
    tTvgRamp ramp;
    ASSERT_TRUE(UpdateTvgRamp(ramp, Settings(3, 0.0f, 60.0f)));
    EXPECT_EQ(ramp.rows[0], 75);
    EXPECT_EQ(ramp.rows[1], 74);      // 75 x 1919 / 1920
    EXPECT_EQ(ramp.rows[960], 37);    // 75 x 960 / 1920 = 37.5
    EXPECT_EQ(ramp.rows[1894], 1);    // 75 x 26 / 1920
    EXPECT_EQ(ramp.rows[1895], 0);
    EXPECT_EQ(ramp.rows[1919], 0);
    for (i32 i = 1; i < kTvgRows; ++i) EXPECT_LE(ramp.rows[i], ramp.rows[i - 1]) << i;
    EXPECT_EQ(trace.CountOf("Calculating TVG RVG=0 (75,0)"), 1);

    // The same settings (another bottom gives the same RVG with the stored tables).
    EXPECT_FALSE(UpdateTvgRamp(ramp, Settings(3, 0.0f, 60.0f)));
    EXPECT_FALSE(UpdateTvgRamp(ramp, Settings(3, 0.0f, 600.0f)));
    EXPECT_EQ(trace.Lines().size(), 1u);

    // Mode 0: a flat ramp of 0.
    ASSERT_TRUE(UpdateTvgRamp(ramp, Settings(0, 0.0f, 60.0f)));
    for (u8 row : ramp.rows) ASSERT_EQ(row, 0);
    EXPECT_EQ(trace.CountOf("Calculating TVG RVG=0 (0,0)"), 1);
}

TEST(TvgRamp, AShiftedRangeLosesThePartAboveItsTop) {
    struct tCase {
        u16 third;
        f32 top;
        f32 bottom;
        i32 t;
    };
    const tCase cases[] = {
        {3, 30.0f, 60.0f, 37},   // 75 - round(37.5)
        {2, 10.0f, 100.0f, 45},  // 50 - 5
        {1, 0.0f, 0.0f, 25},     // unshifted: the bottom is not read
        {3, 59.9f, 60.0f, 0},    // 75 - round(74.875)
        // A top not above the bottom (the range settings refuse it) or not a number
        // keeps no ramp rather than a wrapped one.
        {3, 60.0f, 60.0f, 0},
        {3, 80.0f, 60.0f, 0},
        {3, 30.0f, 0.0f, 0},
        {3, 30.0f, std::numeric_limits<f32>::quiet_NaN(), 0},
        {3, std::numeric_limits<f32>::infinity(), 60.0f, 0},
        // A third value far past the modes: T past a byte, stored as bytes.
        {65535, 0.0f, 60.0f, 25 * 65535},
    };
    for (const tCase& c : cases) {
        const tTvgEnds ends = TvgEnds(Settings(c.third, c.top, c.bottom));
        EXPECT_EQ(ends.t, c.t) << c.third << " " << c.top << ".." << c.bottom;
        EXPECT_EQ(ends.rvg, 0);
    }
    tTvgRamp ramp;
    fftest::tTraceCapture trace;
    ASSERT_TRUE(UpdateTvgRamp(ramp, Settings(3, 30.0f, 60.0f)));
    EXPECT_EQ(ramp.rows[0], 37);
    EXPECT_EQ(ramp.rows[1919], 0);
    // Ends past a byte: compared as stored, so the ramp is built once.
    ASSERT_TRUE(UpdateTvgRamp(ramp, Settings(65535, 0.0f, 60.0f)));
    EXPECT_EQ(ramp.rows[0], u8(25 * 65535));
    EXPECT_EQ(ramp.rows[1919], u8((25LL * 65535) / 1920));
    EXPECT_FALSE(UpdateTvgRamp(ramp, Settings(65535, 0.0f, 60.0f)));
}

} // namespace
