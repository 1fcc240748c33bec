// The tick's column countdown, the sensitivity limits after the automatic step, the
// sub-index hold and the alternate channel request.
#include "sonar/tick/tick_steps.h"

#include <gtest/gtest.h>

#include "sonar/tick/channel_alternate.h"

namespace {

TEST(TickCountdown, PostsWhenTheCountdownRunsOut) {
    struct tStep {
        u32 now;
        u32 interval;
        bool post;
        i32 countdown;
    };
    // Ticks every 50 ms with a 70 ms interval: a column on ticks 1, 3, 4, 6, ... (the
    // remainder carries over).
    const tStep steps[] = {
        {0, 70, true, 70},   {50, 70, false, 20}, {100, 70, true, 40}, {150, 70, true, 60},
        {200, 70, false, 10}, {250, 70, true, 30},
        // 700 ms late: only 100 ms count (30 - 100 + 70).
        {950, 70, true, 0},
        // The clock going back counts as no time.
        {900, 70, true, 70},
        // A countdown still negative after the top-up (70 - 100 + 20) takes the interval.
        {1000, 20, true, 20},
    };
    tTickCountdown state;
    for (const tStep& s : steps) {
        SCOPED_TRACE(s.now);
        EXPECT_EQ(StepCountdown(state, s.now, s.interval), s.post);
        EXPECT_EQ(state.lastTime, s.now);
        EXPECT_EQ(state.countdown, s.countdown);
    }
}

TEST(TickCountdown, LateTickSubtractsOnly100AndNegativeSumTakesTheInterval) {
    tTickCountdown state{500, 1000};
    EXPECT_FALSE(StepCountdown(state, 1700, 70));
    EXPECT_EQ(state.countdown, 400);

    state = {-500, 0};
    EXPECT_TRUE(StepCountdown(state, 50, 200));
    EXPECT_EQ(state.countdown, 200); // -550 + 200 is still negative

    state = {30, 0};
    EXPECT_TRUE(StepCountdown(state, 50, 200));
    EXPECT_EQ(state.countdown, 180); // -20 + 200

    // Clock wrap: a signed difference.
    state = {10, 0xFFFFFFF0u};
    EXPECT_TRUE(StepCountdown(state, 0x10, 70));
    EXPECT_EQ(state.countdown, 10 - 32 + 70);

    // An interval past i32 never turns the countdown negative.
    state = {0, 0};
    EXPECT_TRUE(StepCountdown(state, 0, 0xFFFFFFFFu));
    EXPECT_EQ(state.countdown, 0x7FFFFFFF);
}

tSonarRecord77 Limits() {
    tSonarRecord77 limits;
    for (u32 i = 0; i < 6; ++i) {
        limits.offset[i] = u16(10 + i);
        limits.sensitivity[i] = u16(60 + i);
        limits.third[i] = u16(7);
    }
    return limits;
}

TEST(SensitivityLimits, AutomaticSensitivityFollowsTheMeasuredOne) {
    tPingRow row;
    row.measuredSensitivity = 80;
    row.automaticSensitivity = 77;
    row.sensitivityFloor = 50;

    tSonarRecord77 limits = Limits();
    limits.offset[4] = u16(i16(-40)); // a negative offset
    limits.offset[5] = 30;
    UpdateSensitivityLimits(limits, 1, true, row);
    EXPECT_EQ(limits.sensitivity[3], 77);
    EXPECT_EQ(limits.sensitivity[4], 50); // 80 - 40, raised to the floor
    EXPECT_EQ(limits.sensitivity[5], 100); // 80 + 30, at most 100
    row.measuredSensitivity = 60;
    UpdateSensitivityLimits(limits, 1, true, row);
    EXPECT_EQ(limits.sensitivity[5], 90);
    // Channel 0, the offsets and the third words are untouched.
    const tSonarRecord77 before = Limits();
    for (u32 i = 0; i < 3; ++i) EXPECT_EQ(limits.sensitivity[i], before.sensitivity[i]);
    EXPECT_EQ(limits.offset[3], before.offset[3]);
    for (u32 i = 0; i < 6; ++i) EXPECT_EQ(limits.third[i], 7);

    // A floor above 100 wins.
    row.sensitivityFloor = 120;
    UpdateSensitivityLimits(limits, 0, true, row);
    EXPECT_EQ(limits.sensitivity[1], 120);
}

TEST(SensitivityLimits, ManualSensitivityKeepsOffsetsToTheMeasuredOne) {
    tPingRow row;
    row.measuredSensitivity = 80;
    row.automaticSensitivity = 70;
    tSonarRecord77 limits = Limits();
    UpdateSensitivityLimits(limits, 0, false, row);
    EXPECT_EQ(i16(limits.offset[0]), -10);
    EXPECT_EQ(i16(limits.offset[1]), 61 - 80);
    EXPECT_EQ(i16(limits.offset[2]), 62 - 80);
    const tSonarRecord77 before = Limits();
    for (u32 i = 0; i < 6; ++i) EXPECT_EQ(limits.sensitivity[i], before.sensitivity[i]);
    for (u32 i = 3; i < 6; ++i) EXPECT_EQ(limits.offset[i], before.offset[i]);

    // Then automatic: the negative offsets are read as such.
    UpdateSensitivityLimits(limits, 0, true, row);
    EXPECT_EQ(limits.sensitivity[1], 61);
    EXPECT_EQ(limits.sensitivity[2], 62);
}

TEST(SensitivityLimits, ChannelPastOneChangesNothing) {
    tPingRow row;
    tSonarRecord77 limits = Limits();
    UpdateSensitivityLimits(limits, 2, true, row);
    UpdateSensitivityLimits(limits, 0xFFFFFFFFu, false, row);
    EXPECT_EQ(limits, Limits());
}

TEST(SubIndexHold, HeldIndexFollowsUntilHeld) {
    tPingRow row;
    u32 held = 0;
    row.subIndex = 4;
    HoldSubIndex(0, held, row);
    EXPECT_EQ(held, 4u);
    row.subIndex = 1;
    HoldSubIndex(1, held, row);
    EXPECT_EQ(row.subIndex, 4u);
    EXPECT_EQ(held, 4u);
    row.subIndex = 2;
    HoldSubIndex(0, held, row);
    EXPECT_EQ(held, 2u);
    EXPECT_EQ(row.subIndex, 2u);
}

TEST(ChannelAlternate, RequestAndAlternateIndex) {
    struct tCase {
        u8 raw;
        u32 b, c, before;
        u8 request;
        bool clear;
        bool changed;
    };
    const tCase cases[] = {
        {1, 0, 1, 0, 1, false, false},
        {1, 1, 0, 0, 1, false, true},
        {0, 1, 0, 1, 0, true, false},
        // b equal to c: nothing to alternate.
        {1, 2, 2, 2, 0, true, false},
        {5, 3, 3, 0, 0, true, true},
        // Indices past the tables are kept as they are.
        {1, 9, 0, 0, 1, false, true},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.raw) << " " << c.b << " " << c.c);
        const tChannelAlternate a = ApplyChannelAlternate(c.raw, c.b, c.c, c.before);
        EXPECT_EQ(a.request, c.request);
        EXPECT_EQ(a.clearAlternateDepth, c.clear);
        EXPECT_EQ(a.alternateIndex, c.b);
        EXPECT_EQ(a.alternateChanged, c.changed);
        const tAlternateRequestCheck check = CheckAlternateRequest(c.raw, c.b, c.c);
        EXPECT_EQ(check.request, c.request);
        EXPECT_EQ(check.clearAlternateDepth, c.clear);
    }
}

} // namespace
