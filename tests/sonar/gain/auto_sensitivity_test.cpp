// The automatic sensitivity step on scripted noise rows: the clip state and its classes,
// the noise classes, the count ring, the drift counter and the recommendation.
#include "sonar/gain/auto_sensitivity.h"

#include <cstring>

#include <gtest/gtest.h>

#include "sonar/gain/channel_clip_table.h"
#include "sonar/gain/sensitivity_gain.h"
#include "tests/support/trace_capture.h"

namespace {

class AutoSensitivityTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetChannelClipTable();
        in.noise = noise;
        in.manualSensitivity = 100;
        in.automaticLevel = 1;
        in.bottomRow = 960;
        in.search.searching = true;
        Fill(0);
    }
    void TearDown() override { ResetChannelClipTable(); }

    void Fill(u8 value) { std::memset(noise, value, sizeof noise); }
    tAutoSensitivityOutput Step() { return AutoSensitivity(state, shared, in); }

    u8 noise[kAutoNoiseSamples] = {};
    tAutoSensitivityState state;
    tAutoSensitivityShared shared;
    tAutoSensitivityInput in;
};

// Loud columns raise the clip state by 9 (by 4 above 190) up to 381, quiet ones lower it
// by 3; the class follows its bounds 2, 147, 220, 289 and 321, the floor its fifth.
TEST_F(AutoSensitivityTest, ClipStateCrossesEveryClassBoundUpAndDown) {
    struct tCheck {
        int column;
        i32 clipState;
        u32 clipClass;
    };
    const tCheck rising[] = {{1, 9, 1},    {16, 144, 1}, {17, 153, 2}, {22, 198, 2}, {27, 218, 2},
                             {28, 222, 3}, {44, 286, 3}, {45, 290, 4}, {52, 318, 4}, {53, 322, 5},
                             {67, 378, 5}, {68, 381, 5}, {90, 381, 5}};
    Fill(255); // every sample above the working threshold
    int column = 0;
    for (const tCheck& c : rising) {
        tAutoSensitivityOutput out;
        while (column < c.column) {
            out = Step();
            ++column;
            ASSERT_EQ(GetClipFloor(0), state.clipState / 5 + 1) << column;
            ASSERT_EQ(out.clipOutput, out.clipClass) << column; // level 1: the class
        }
        EXPECT_EQ(state.clipState, c.clipState) << column;
        EXPECT_EQ(out.clipClass, c.clipClass) << column;
    }
    EXPECT_EQ(GetClipFloor(0), 77);
    EXPECT_EQ(GetClipFloor(1), 1); // other frequencies keep theirs

    const tCheck falling[] = {{1, 378, 5}, {20, 321, 5}, {21, 318, 4}, {31, 288, 3}, {54, 219, 2},
                              {78, 147, 2}, {79, 144, 1}, {126, 3, 1}, {127, 0, 0}, {140, 0, 0}};
    Fill(0);
    column = 0;
    for (const tCheck& c : falling) {
        tAutoSensitivityOutput out;
        while (column < c.column) {
            out = Step();
            ++column;
        }
        EXPECT_EQ(state.clipState, c.clipState) << column;
        EXPECT_EQ(out.clipClass, c.clipClass) << column;
    }
    EXPECT_EQ(GetClipFloor(0), 1);
}

TEST_F(AutoSensitivityTest, ClipOutputFollowsTheAutomaticLevel) {
    struct tCase {
        u32 level;
        bool fixedClip;
        u32 output;
    };
    // 20 loud columns: clip state 180, class 2.
    const tCase cases[] = {{0, false, 0}, {1, false, 2}, {2, false, 3}, {3, false, 4}, {7, false, 0},
                           {2, true, 1}};
    for (const tCase& c : cases) {
        state.Reset();
        ResetChannelClipTable();
        in.automaticLevel = c.level;
        in.fixedClip = c.fixedClip;
        in.clipOutput = 1;
        Fill(255);
        tAutoSensitivityOutput out;
        for (int i = 0; i < 20; ++i) out = Step();
        // Only level 0 holds the clip state at 0; an unknown level clips nothing.
        EXPECT_EQ(state.clipState, c.level == 0 ? 0 : 180) << c.level;
        EXPECT_EQ(out.clipOutput, c.output) << c.level << " fixed " << c.fixedClip;
    }
    // Never above 5: class 5 at level 3.
    state.Reset();
    in.automaticLevel = 3;
    in.fixedClip = false;
    for (int i = 0; i < 80; ++i) Step();
    EXPECT_EQ(Step().clipOutput, 5u);
}

// The smoothed count of samples above the noise threshold (n x 9 / 10 + 10 x count)
// gives the noise class by n / 100 when the noise setting is on; past 40 it resets to
// 4000.
TEST_F(AutoSensitivityTest, NoiseClassesRiseAndFallWithTheSmoothedNoise) {
    in.noiseSetting = true;
    in.automaticLevel = 0; // clip output from the noise alone
    Fill(1);               // 194 samples above a noise threshold of 0
    const i32 risingNoise[] = {1940, 3686, 4000};
    const u32 risingClass[] = {3, 5, 5};
    for (int i = 0; i < 3; ++i) {
        const tAutoSensitivityOutput out = Step();
        EXPECT_EQ(state.smoothedNoise, risingNoise[i]) << i;
        EXPECT_EQ(out.clipOutput, risingClass[i]) << i;
    }
    Fill(0);
    const i32 fallingNoise[] = {3600, 3240, 2916, 2624, 2361, 2124, 1911, 1719, 1547, 1392, 1252,
                                1126, 1013, 911, 819, 737, 663, 596, 536, 482};
    const u32 fallingClass[] = {5, 5, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 1, 1, 1};
    for (int i = 0; i < 20; ++i) {
        const tAutoSensitivityOutput out = Step();
        EXPECT_EQ(state.smoothedNoise, fallingNoise[i]) << i;
        EXPECT_EQ(out.clipOutput, fallingClass[i]) << i;
    }
    // A bottom echo level of 30 moves the noise threshold to 3: samples of 3 no longer
    // count.
    in.bottomEchoLevel = 30;
    Fill(3);
    Step();
    EXPECT_EQ(state.smoothedNoise, 482 * 9 / 10);
    // Off: the clip output ignores the noise.
    in.noiseSetting = false;
    in.bottomEchoLevel = 0;
    Fill(1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Step().clipOutput, 0u);
}

TEST_F(AutoSensitivityTest, PresetOneIgnoresTheNoiseOnAShallowSearch) {
    in.noiseSetting = true;
    in.automaticLevel = 0;
    in.search.preset = 1;
    in.search.searching = false;
    in.search.confidence = 42;
    in.search.depth = 1.0f; // searched down to 11
    Fill(1);
    Step();
    EXPECT_EQ(Step().clipOutput, 0u);
    in.search.depth = 5.0f; // down to 20
    EXPECT_EQ(Step().clipOutput, 5u);
}

TEST_F(AutoSensitivityTest, CountRingClearsTheQuietStateAtItsPercentage) {
    EXPECT_EQ(shared.countPercentage, 50u);
    EXPECT_EQ(shared.quiet, 1);
    Fill(1); // 194 samples at or above the minimum per column; the limit is 960
    for (int column = 1; column <= 4; ++column) {
        Step();
        EXPECT_EQ(shared.quiet, 1) << column;
    }
    EXPECT_FLOAT_EQ(shared.noiseFraction, 776.0f / 4000.0f);
    Step();
    EXPECT_EQ(shared.quiet, 0);
    EXPECT_FLOAT_EQ(shared.noiseFraction, 970.0f / 4000.0f);
    // The ring holds 20 columns: a full ring of quiet columns empties it.
    Fill(0);
    for (int column = 0; column < 20; ++column) Step();
    EXPECT_EQ(shared.noiseFraction, 0.0f);
    EXPECT_EQ(shared.fillIndex, 5u);
    // Samples 0..5 are not scanned.
    std::memset(noise, 9, 6);
    Step();
    EXPECT_EQ(shared.noiseFraction, 0.0f);
}

TEST_F(AutoSensitivityTest, NoisePeakHoldsThePeakOfItsFrequency) {
    in.automaticLevel = 0;
    noise[100] = 50;
    EXPECT_EQ(Step().noisePeak, 50);
    noise[100] = 10;
    // The frequency's ring of 10 column maxima keeps 50 for nine more columns.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Step().noisePeak, 50) << i;
    // Then the ring's peak is 10, below the hold's mean: the hold decays.
    EXPECT_EQ(Step().noisePeak, 46); // (9 x 50 + 10) / 10
    EXPECT_EQ(Step().noisePeak, 42);
    // Another frequency has a ring of its own.
    in.search.frequency = 3;
    EXPECT_EQ(Step().noisePeak, 38); // ring peak 10, the hold goes on
    noise[7] = 90;
    EXPECT_EQ(Step().noisePeak, 90);
    // A ring length of 1 follows every column.
    shared.peakCount = 1;
    noise[7] = 0;
    EXPECT_EQ(Step().noisePeak, 82); // (9 x 90 + 10) / 10
    EXPECT_EQ(state.peakAverage.Size(), 10);
}

TEST_F(AutoSensitivityTest, MeasuredSensitivityFromTheLockedBottomEcho) {
    in.search.searching = false;
    in.bottomEchoLevel = 31;
    EXPECT_EQ(Step().measured, 70); // the first value fills the average
    in.bottomEchoLevel = 254;
    EXPECT_EQ(Step().measured, 63); // (9 x 70 + 0) / 10
    in.search.searching = true; // searching: 0
    in.bottomEchoLevel = 31;
    EXPECT_EQ(Step().measured, 56);
}

// Deep bottoms push the drift counter up by 1 (and by 4 more on a remainder of 4 near
// the screen's end), shallow ones pull it down; it stays within 0..1270.
TEST_F(AutoSensitivityTest, DriftCounterStaysWithinItsBounds) {
    in.automaticLevel = 0;
    in.bottomRow = 1900;
    const i32 first[] = {1, 2, 3, 8, 13, 18};
    for (i32 expected : first) {
        Step();
        EXPECT_EQ(state.driftCounter, expected);
    }
    for (int i = 0; i < 300; ++i) {
        const tAutoSensitivityOutput out = Step();
        ASSERT_GE(state.driftCounter, 0);
        ASSERT_LE(state.driftCounter, 1270);
        ASSERT_GE(out.recommended, 0);
        ASSERT_LE(out.recommended, 100);
    }
    EXPECT_EQ(state.driftCounter, 1270);
    // r = 254: no sensitivity is recommended.
    EXPECT_EQ(Step().recommended, 0);

    in.bottomRow = 0;
    i32 lowest = state.driftCounter;
    for (int i = 0; i < 800; ++i) {
        Step();
        ASSERT_GE(state.driftCounter, 0);
        ASSERT_LE(state.driftCounter, lowest) << i;
        lowest = state.driftCounter;
    }
    EXPECT_EQ(state.driftCounter, 0);
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_EQ(Step().recommended, 100);

    // Rows between the bands near 1280 hold it: a = 9, no move at exactly 1280.
    state.driftCounter = 500;
    in.bottomRow = 1280;
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_EQ(state.driftCounter, 500);
}

TEST_F(AutoSensitivityTest, RecommendationAveragesAndClipsAtOneHundred) {
    fftest::tTraceCapture trace;
    in.automaticLevel = 0; // quiet: r = 0 -> gain raised to the floor 1 -> 100
    EXPECT_EQ(Step().recommended, 100);
    for (int i = 0; i < 70; ++i) EXPECT_EQ(Step().recommended, 100);
    // Values are capped at 100 before the average: no clip line.
    EXPECT_EQ(trace.CountOf("Recommend clip - 100"), 0);

    // An average that holds more than 100 is refilled with 100 and says so.
    state.recommendation.Reset(150);
    EXPECT_EQ(Step().recommended, 100);
    EXPECT_EQ(trace.CountOf("Recommend clip - 100"), 1);
    EXPECT_EQ(state.recommendation.Sum(), 6000);
    EXPECT_EQ(Step().recommended, 100);
    EXPECT_EQ(trace.CountOf("Recommend clip - 100"), 1);

    tMovingAverage average(60, 100.0f);
    EXPECT_EQ(AverageRecommendation(average, 40), 40); // the first value fills it
    EXPECT_EQ(AverageRecommendation(average, 100), 41);
    EXPECT_EQ(AverageRecommendation(average, 3000), 90); // (2460 - 40 + 3000) / 60
    EXPECT_EQ(trace.CountOf("Recommend clip - 100"), 1);
    EXPECT_EQ(AverageRecommendation(average, 3000), 100); // 8380 / 60 = 139
    EXPECT_EQ(trace.CountOf("Recommend clip - 100"), 2);
}

TEST_F(AutoSensitivityTest, OutputSensitivityAndGain) {
    in.automaticLevel = 0;
    Step(); // recommendation 100, measured 0
    struct tCase {
        bool automatic;
        i32 manual;
        i32 offset;
        i32 cap;
        i32 sensitivity;
    };
    const tCase cases[] = {
        {false, 40, 0, 100, 40}, {false, 40, 0, 30, 30},   {false, 120, 0, 100, 100},
        {true, 40, 0, 100, 100}, {true, 40, -30, 100, 70}, {true, 40, 20, 100, 100},
        {true, 40, -30, 50, 50}, {true, 40, -200, 100, 0},
    };
    for (const tCase& c : cases) {
        in.automatic = c.automatic;
        in.manualSensitivity = c.manual;
        in.offset = c.offset;
        in.sensitivityCap = c.cap;
        const tAutoSensitivityOutput out = Step();
        EXPECT_EQ(out.sensitivity, c.sensitivity) << c.automatic << " " << c.manual << " " << c.offset;
        EXPECT_EQ(out.gain, SensitivityToGain(c.sensitivity, 0));
        EXPECT_EQ(state.gain, out.gain);
    }
    // With a measured sensitivity the automatic output stays at or above it.
    in.search.searching = false;
    in.bottomEchoLevel = 31; // measured 70
    in.automatic = true;
    in.offset = -90;
    in.sensitivityCap = 100;
    state.measured.Reset(70);
    EXPECT_EQ(Step().sensitivity, 70);
    // The accumulator: -(offset / 2) + the recommendation, within 0..100.
    EXPECT_EQ(Step().accumulator, 100);
    in.offset = 90;
    EXPECT_EQ(Step().accumulator, 55);
}

TEST_F(AutoSensitivityTest, WorkingThresholdFollowsTheGainAndTheLevel) {
    // A manual sensitivity of 71 gives gain 30; level 1 judges against 36, level 3 27.
    in.manualSensitivity = 71;
    in.automaticLevel = 1;
    Step();
    ASSERT_EQ(state.gain, 30);
    Fill(36);
    Step();
    EXPECT_EQ(state.countAboveWorking, 0);
    Fill(37);
    Step();
    EXPECT_EQ(state.countAboveWorking, 194);
    in.automaticLevel = 3;
    Fill(28);
    Step();
    EXPECT_EQ(state.countAboveWorking, 194);
    Fill(27);
    Step();
    EXPECT_EQ(state.countAboveWorking, 0);
}

TEST_F(AutoSensitivityTest, ResetEmptiesTheAveragesAndNullNoiseChangesNothing) {
    Fill(200);
    for (int i = 0; i < 5; ++i) Step();
    state.Reset();
    EXPECT_EQ(state.clipState, 0);
    EXPECT_TRUE(state.peakAverage.IsEmpty());
    EXPECT_TRUE(state.recommendation.IsEmpty());
    EXPECT_EQ(state.recommendation.Size(), 60);
    in.noise = nullptr;
    const tAutoSensitivityOutput out = Step();
    EXPECT_EQ(out.gain, 0);
    EXPECT_TRUE(state.peakAverage.IsEmpty());
}

} // namespace
