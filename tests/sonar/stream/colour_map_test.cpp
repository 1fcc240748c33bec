/*
 * Checks two steps between a raw sample and its colour: the 256-entry map from sample value to
 * colour index, and the scale that sets how steeply that map climbs. Record 94's first value gives
 * a scale, the stream adjusts it in SetScale, and a larger scale spreads the colours over more
 * sample values. Each test builds its own map or stream, so they share no state.
 */
#include "sonar/stream/chart_stream.h"
#include "sonar/stream/chart_streams.h"
#include "sonar/stream/colour_map.h"

#include <gtest/gtest.h>

#include <array>

namespace {

std::array<u8, 256> Map(i32 lo, i32 hi, i32 line, i32 scale) {
    std::array<u8, 256> map{};
    MakeColourMap(map.data(), lo, hi, line, scale);
    return map;
}

TEST(ColourMap, LineZeroScaleOneSpansTheSonarColours) {
    const auto map = Map(188, 252, 0, 1);
    EXPECT_EQ(map[0], 188);
    EXPECT_EQ(map[255], 252);
}

TEST(ColourMap, EntriesByHand) {
    // k = (65 / 93) x 255 / 255 = 0.69892...: entry i = 188 + trunc(i k).
    const auto map = Map(188, 252, 0, 93);
    EXPECT_EQ(map[1], 188);
    EXPECT_EQ(map[2], 189);
    EXPECT_EQ(map[50], 188 + 34);
    // 93 x k is 65, which would give 253, so the entry is held at hi and the map stays flat from
    // here on.
    EXPECT_EQ(map[93], 252);
    EXPECT_EQ(map[200], 252);
    // Colour line 100: k = (65 / 256) x 255 / 155 = 0.41772...; below the line lo.
    const auto lined = Map(188, 252, 100, 256);
    EXPECT_EQ(lined[0], 188);
    EXPECT_EQ(lined[100], 188);
    EXPECT_EQ(lined[200], 188 + 41);
    EXPECT_EQ(lined[255], 188 + 64);
}

TEST(ColourMap, ColourLineAndScaleNeverDivideByZero) {
    // A colour line of 255 is taken as 254, a scale of 0 as 1.
    EXPECT_EQ(Map(188, 252, 255, 93), Map(188, 252, 254, 93));
    EXPECT_EQ(Map(188, 252, 0, 0), Map(188, 252, 0, 1));
    EXPECT_EQ(Map(205, 252, 300, 0)[255], 252);
}

// Above 128 a value v becomes v + v x (v - 128) / 32 in whole numbers: 129 gives 129 + 4 = 133.
TEST(ChartStreamScale, SmallValuesStayAndLargeOnesGrow) {
    struct {
        u16 in;
        u16 out;
    } const cases[] = {{0, 1}, {1, 1}, {93, 93}, {128, 128}, {129, 133}, {160, 320}, {256, 1280}};
    for (const auto& c : cases) {
        tChartStream stream;
        stream.SetScale(c.in);
        EXPECT_EQ(stream.Scale(), c.out) << c.in;
    }
}

TEST(ChartStreamScale, ATransformPastTheWordKeepsAScale) {
    // 24237 + 24237 x 24109 / 32 is 279 x 65536: the word would wrap to 0.
    for (u16 v : {u16(24237), u16(40000), u16(65535)}) {
        tChartStream stream;
        stream.SetScale(v);
        EXPECT_EQ(stream.Scale(), 65535) << v;
    }
}

// 32 gives 256 - 163 = 93, as 32 x 256 / 50 is cut to 163. The 0 from 50 on stays 0 here; it is
// SetScale that makes it 1.
TEST(ChartStreamScale, Record94FirstValueWithinZeroToFifty) {
    struct {
        u16 first;
        u16 scale;
    } const cases[] = {{0, 256}, {32, 93}, {50, 0}, {51, 0}, {60, 0}, {65535, 0}};
    for (const auto& c : cases) {
        tSonarRecord94 record;
        record.value[0] = c.first;
        EXPECT_EQ(ChartStreamScale(record), c.scale) << c.first;
    }
}

} // namespace
