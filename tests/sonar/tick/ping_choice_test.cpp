// Choosing a column's ping parameters: speed index, range row, interval, search span,
// range class, ping values, the clamp and the fixed overrides.
#include "sonar/tick/ping_choice.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "sonar/tick/ping_tables.h"

namespace ping_choice_test {

namespace {

constexpr f32 kNaN = std::numeric_limits<f32>::quiet_NaN();
constexpr f32 kInf = std::numeric_limits<f32>::infinity();

TEST(PingChoice, SpeedIndexOfPingSpeed) {
    struct tCase {
        f32 speed;
        u32 mode;
        u32 index;
    };
    const tCase cases[] = {
        {0.0f, 0, 2}, {0.0f, 3, 2},
        // 1.0 is the fastest: index 0, raised to 2 unless the mode word is 3.
        {1.0f, 0, 2}, {1.0f, 3, 0}, {0.5f, 0, 2}, {0.5f, 3, 1}, {0.25f, 3, 1}, {0.2f, 3, 2},
        {-1.0f, 0, 4}, {-1.0f, 3, 4}, {-0.5f, 0, 3}, {-0.25f, 0, 2}, {-0.3f, 0, 3},
        // Outside -1..1, or not a number: counted as 0.
        {1.5f, 0, 2}, {1.5f, 3, 2}, {-1.01f, 0, 2}, {kNaN, 3, 2}, {kInf, 3, 2}, {-kInf, 0, 2},
    };
    for (const tCase& c : cases) EXPECT_EQ(PingSpeedIndex(c.speed, c.mode), c.index) << c.speed << " mode " << c.mode;
}

struct tChoiceCase {
    const char* name;
    tPingChoiceInput in;
    u32 subIndex;
    u32 interval;
    u16 scale;
    f32 searchSpan;
    u32 rangeClass;
    u32 first;
    u32 third;
    u16 tableValue;
};

tPingChoiceInput Input(f32 rangeEnd, f32 pingSpeed, bool simulation) {
    tPingChoiceInput in;
    in.rangeEnd = rangeEnd;
    in.pingSpeed = pingSpeed;
    in.simulationOn = simulation;
    return in;
}

template <typename F>
tPingChoiceInput With(tPingChoiceInput in, F change) {
    change(in);
    return in;
}

TEST(PingChoice, ParametersOfTheRangeAndSpeed) {
    const tChoiceCase cases[] = {
        // Simulation, ping speed 0: 30 + 2 * 20 ms. Range 100 takes row 6 (113, scale 18),
        // class 4; with no bottom search span yet the search takes row 0 (15).
        {"simulated 100", Input(100, 0, true), 0, 70, 18, 15, 4, 200, 100, 0},
        {"simulated fastest", Input(100, -1, true), 0, 110, 18, 15, 4, 200, 100, 0},
        {"live 100", Input(100, 0, false), 3, 150, 18, 15, 4, 500, 250, 1},
        {"live 100 slowest", Input(100, -1, false), 0, 300, 18, 15, 4, 200, 100, 0},
        {"fast ping speed in mode 3",
         With(Input(100, 1, false), [](auto& i) { i.globalModeWord = 3; }), 0, 75, 18, 15, 4, 200, 100, 0},
        {"ping speed 1.5 counts as 0", Input(100, 1.5f, false), 0, 150, 18, 15, 4, 200, 100, 0},
        // Range end 12: row 0 (range 15), class 1 (15 is the first bound not below 12).
        {"range 12", Input(12, 0, false), 1, 100, 12, 15, 1, 50, 25, 1},
        // Range end 3: raised to 10 for the class.
        {"range 3", Input(3, 0, false), 2, 100, 12, 15, 0, 25, 15, 2},
        // Range end exactly a row's range stays in that row.
        {"range 338", Input(338, 0, false), 0, 440, 36, 15, 5, 400, 200, 0},
        {"range 339", Input(339, 0, false), 0, 575, 62, 15, 5, 400, 200, 0},
        // Past every row: the row of limit 10000 ends the search.
        {"range 20000", Input(20000, 0, false), 5, 7000, 1250, 15, 8, 2500, 1250, 0},
        {"infinite range", Input(kInf, 0, false), 0, 7000, 1250, 15, 8, 1400, 700, 0},
        {"range not a number", Input(kNaN, 0, false), 0, 100, 12, 15, 0, 25, 15, 0},
        // 50 kHz on its own pings half as often below a range of 1000.
        {"50 kHz doubles",
         With(Input(100, 0, false), [](auto& i) { i.record5B = 1; }), 0, 300, 18, 15, 4, 300, 150, 0},
        {"83 kHz doubles at 900",
         With(Input(900, 0, false), [](auto& i) { i.record5B = 2; }), 0, 1550, 100, 15, 6, 1000, 500, 0},
        {"50 kHz from 1000 on",
         With(Input(1000, 0, false), [](auto& i) { i.record5B = 1; }), 0, 900, 125, 15, 6, 1000, 500, 0},
        {"455 kHz never doubles",
         With(Input(100, 0, false), [](auto& i) { i.record5B = 3; }), 0, 150, 18, 15, 4, 60, 30, 0},
        {"simulation ignores doubling",
         With(Input(100, 0, true), [](auto& i) { i.record5B = 1; }), 0, 70, 18, 15, 4, 300, 150, 0},
        // Record 5's b past the table: entry 0's values.
        {"b of 7", With(Input(100, 0, false), [](auto& i) { i.record5B = 7; }), 3, 150, 18, 15, 4, 500, 250, 1},
        // The bottom search span drives the row when record 5's a is set.
        {"span drives the row",
         With(Input(50, 0, false), [](auto& i) { i.record5A = 1; i.searchSpan[0] = 250; }), 0, 440, 36, 338, 3, 100, 50, 0},
        {"span drives the class with the flag",
         With(Input(50, 0, false), [](auto& i) { i.record5A = 1; i.rangeFlag = 1; i.searchSpan[0] = 700; }),
         0, 775, 100, 900, 6, 900, 450, 0},
        {"span drives the class",
         With(Input(50, 0, false), [](auto& i) { i.record5A = 1; i.rangeFlag = 1; i.searchSpan[0] = 12; }),
         0, 100, 12, 15, 1, 25, 15, 0},
        {"auto-scale override",
         With(Input(50, 0, false), [](auto& i) { i.record5A = 1; i.autoScaleOverride = 1; i.rangeFlag = 1; i.searchSpan[0] = 250; }),
         0, 100, 12, 70, 3, 100, 50, 0},
        // Without a: the search row is bounded by the chosen row's limit.
        {"search bounded by the row",
         With(Input(100, 0, false), [](auto& i) { i.searchSpan[0] = 500; }), 0, 150, 18, 113, 4, 200, 100, 0},
        {"search below the row",
         With(Input(300, 0, false), [](auto& i) { i.searchSpan[0] = 35; }), 0, 440, 36, 40, 5, 400, 200, 0},
        {"bound of 15 searches row 0",
         With(Input(10, 0, false), [](auto& i) { i.searchSpan[0] = 500; }), 0, 100, 12, 15, 0, 25, 15, 0},
        // The clamp: 70 ms is too short for a first of 900 (70000 / 900 < 100).
        {"clamped", Input(600, 0, true), 0, 70, 100, 15, 6, 700, 350, 0},
        {"slow simulation not clamped", Input(600, -1, true), 0, 110, 100, 15, 6, 900, 450, 0},
        // Fixed interval: after the clamp.
        {"fixed interval",
         With(Input(600, 0, true), [](auto& i) { i.fixedInterval = 1; i.fixedIntervalValue = 200; }),
         0, 200, 100, 15, 6, 700, 350, 0},
    };
    for (const tChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        tPingRow rows[kPingChannelCount];
        rows[0].subIndex = c.subIndex;
        u32 channel = 0;
        u32 alternate = 99;
        EXPECT_EQ(ChoosePingParameters(c.in, channel, alternate, rows), 0u);
        EXPECT_EQ(channel, 0u);
        EXPECT_EQ(alternate, c.in.record5B);
        const tPingRow& r = rows[0];
        EXPECT_EQ(r.interval, c.interval);
        EXPECT_EQ(r.scale, c.scale);
        EXPECT_EQ(r.searchSpan, c.searchSpan);
        EXPECT_EQ(r.rangeClass, c.rangeClass);
        EXPECT_EQ(r.first, c.first);
        EXPECT_EQ(r.third, c.third);
        EXPECT_EQ(r.tableValue, c.tableValue);
        EXPECT_EQ(r.subIndex, c.subIndex);
        // The other channel's row is left alone.
        EXPECT_EQ(rows[1].interval, 200u);
        EXPECT_EQ(rows[1].first, 300u);
    }
}

TEST(PingChoice, AlternateRequestTogglesTheChannel) {
    tPingChoiceInput in = Input(100, 0, false);
    in.record5B = 0;
    in.record5C = 1;
    in.searchSpan[1] = 35;
    tPingRow rows[kPingChannelCount];
    rows[1].subIndex = 1;
    u32 channel = 0;
    u32 alternate = 0;

    in.alternateRequest = 1;
    EXPECT_EQ(ChoosePingParameters(in, channel, alternate, rows), 1u);
    EXPECT_EQ(alternate, 1u);
    // Channel 1 at 50 kHz: no doubling while alternating; its own search span.
    EXPECT_EQ(rows[1].interval, 150u);
    EXPECT_EQ(rows[1].searchSpan, 40.0f);
    EXPECT_EQ(rows[1].first, 400u);
    EXPECT_EQ(rows[1].third, 200u);
    EXPECT_EQ(rows[0].first, 300u); // made as
    EXPECT_EQ(rows[0].interval, 200u);

    EXPECT_EQ(ChoosePingParameters(in, channel, alternate, rows), 0u);
    EXPECT_EQ(alternate, 0u);
    EXPECT_EQ(rows[0].interval, 150u);
    EXPECT_EQ(ChoosePingParameters(in, channel, alternate, rows), 1u);

    // Without the request channel 0 pings every column.
    in.alternateRequest = 0;
    EXPECT_EQ(ChoosePingParameters(in, channel, alternate, rows), 0u);
    EXPECT_EQ(ChoosePingParameters(in, channel, alternate, rows), 0u);

    // A channel index outside 0..1 counts as 0.
    channel = 7;
    EXPECT_EQ(ChoosePingParameters(in, channel, alternate, rows), 0u);
    channel = 7;
    in.alternateRequest = 1;
    EXPECT_EQ(ChoosePingParameters(in, channel, alternate, rows), 1u);
}

TEST(PingChoice, FixedParametersKeepTheRowButFollowTheRange) {
    tPingChoiceInput in = Input(100, -1, true);
    in.fixedParameters = 1;
    tPingRow rows[kPingChannelCount];
    u32 channel = 0;
    u32 alternate = 0;
    ChoosePingParameters(in, channel, alternate, rows);
    EXPECT_EQ(rows[0].searchSpan, 100.0f);
    EXPECT_EQ(rows[0].interval, 200u);
    EXPECT_EQ(rows[0].scale, 20);
    EXPECT_EQ(rows[0].first, 300u);
    EXPECT_EQ(rows[0].third, 150u);
    EXPECT_EQ(rows[0].rangeClass, 0u);

    // The clamp and the fixed interval still apply.
    rows[0].first = 3000;
    in.fixedInterval = 1;
    in.fixedIntervalValue = 35;
    ChoosePingParameters(in, channel, alternate, rows);
    EXPECT_EQ(rows[0].first, 2000u);
    EXPECT_EQ(rows[0].third, 1000u);
    EXPECT_EQ(rows[0].interval, 35u);
}

TEST(PingChoice, ClampOfTheFirstPingValue) {
    struct tCase {
        u32 first, interval, third;
        u32 clampedFirst, clampedThird;
    };
    const tCase cases[] = {
        {900, 70, 450, 700, 350},
        {700, 70, 350, 700, 350},     // exactly 100: kept
        {701, 70, 350, 700, 350},
        {0, 70, 9, 0, 9},              // no first value: kept
        {2500, 0, 1250, 0, 0},
        {0xFFFFFFFFu, 5000000, 7, 50000000, 25000000}, // interval * 1000 past 32 bits
        {25, 5000000, 15, 25, 15},
    };
    for (const tCase& c : cases) {
        u32 first = c.first;
        u32 third = c.third;
        ClampPingValues(first, c.interval, third);
        EXPECT_EQ(first, c.clampedFirst) << c.first << " " << c.interval;
        EXPECT_EQ(third, c.clampedThird) << c.first << " " << c.interval;
    }
}

} // namespace

} // namespace ping_choice_test
