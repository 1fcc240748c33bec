// The sonar test's step table, the searches through it and the ping parameters of every
// group in both modes.
#include "sonarui/sonar_test/sonar_test_steps.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

bool AllFrequencies(i32) { return true; }
bool No455Or800(i32 f) { return f != 3 && f != 4; }
bool No800(i32 f) { return f != 4; }
bool NoFrequency(i32) { return false; }

// Every step id reached by walking from the first supported entry, one turn.
std::set<u32> ReachedIds(const tSonarTestSteps& steps, i32 direction) {
    std::set<u32> ids;
    i32 i = FindSupportedStep(steps, 0, 1, true);
    for (int n = 0; n < kSonarTestStepCount && i >= 0; ++n) {
        ids.insert(steps.entry[i].id);
        i = FindSupportedStep(steps, i, direction, false);
    }
    return ids;
}

TEST(SonarTestSteps, UpFromTheFirstWrapsToTheLastSupportedAndDownFromTheLastToTheFirst) {
    const tSonarTestSteps all = BuildSonarTestSteps(&AllFrequencies);
    EXPECT_EQ(FindSupportedStep(all, 0, -1, false), 31);
    EXPECT_EQ(FindSupportedStep(all, 31, 1, false), 0);
    // Index 31 is 455 kHz, 30 is 800 kHz: without them Up lands on 29 (83 kHz).
    const tSonarTestSteps low = BuildSonarTestSteps(&No455Or800);
    EXPECT_EQ(FindSupportedStep(low, 0, -1, false), 29);
    const tSonarTestSteps no800 = BuildSonarTestSteps(&No800);
    EXPECT_EQ(FindSupportedStep(no800, 0, -1, false), 31);
    EXPECT_EQ(FindSupportedStep(no800, 29, 1, false), 31);
}

TEST(SonarTestSteps, AModelWithout455And800NeverReachesTheirSteps) {
    const tSonarTestSteps steps = BuildSonarTestSteps(&No455Or800);
    const std::set<u32> unreachable = {3, 4, 17, 18, 19, 20, 21, 22, 23, 24, 26, 30, 31};
    for (i32 direction : {1, -1}) {
        const std::set<u32> reached = ReachedIds(steps, direction);
        for (u32 id : reached) EXPECT_EQ(unreachable.count(id), 0u) << id;
        EXPECT_EQ(reached.size(), size_t(32 - unreachable.size()));
    }
    const std::set<u32> all = ReachedIds(BuildSonarTestSteps(&AllFrequencies), 1);
    EXPECT_EQ(all.size(), 32u);
}

TEST(SonarTestSteps, WithoutAnySupportedFrequencyEverySearchEnds) {
    const tSonarTestSteps none = BuildSonarTestSteps(&NoFrequency);
    for (i32 from : {0, 17, 31}) {
        EXPECT_EQ(FindSupportedStep(none, from, 1, true), -1);
        EXPECT_EQ(FindSupportedStep(none, from, -1, false), -1);
    }
}

TEST(SonarTestSteps, StepIdsFallIntoTheirGroups) {
    using G = tSonarTestGroup;
    const std::tuple<u32, G, i32> cases[] = {
        {0, G::kTuning, -1},      {4, G::kTuning, -1},      {5, G::kMax, 0},         {21, G::kMax, 0},
        {6, G::kMaxDiagonal, 1},  {22, G::kMaxDiagonal, 1}, {7, G::kMidRange, 2},    {19, G::kMidRange, 2},
        {8, G::kMinRange, 3},     {24, G::kMinRange, 3},    {25, G::kDigital, -1},   {26, G::kDigital, -1},
        {27, G::kNoAmplifier, 0}, {31, G::kNoAmplifier, 0}, {100, G::kNone, -1},
    };
    for (const auto& [id, group, column] : cases) {
        EXPECT_EQ(SonarTestGroupOf(id), group) << id;
        EXPECT_EQ(SonarTestLimitColumn(group), column) << id;
    }
}

// The eleven values by position: mode, channel, frequency, burst, 5th, DC-DC, IntraCorr,
// InterCorr, 9th, duty; the last (0) has no field.
struct tPingRow {
    tSonarTestGroup group;
    bool tuningMode;
    u32 frequency;
    i32 limit;
    u32 burst, intraCorr, ninth;
    i16 duty;
};

TEST(SonarTestSteps, PingParametersOfEveryGroupInBothModes) {
    using G = tSonarTestGroup;
    const tPingRow rows[] = {
        // Tuning: the per-frequency IntraCorr in tuning mode; 50 and 72 in test mode.
        {G::kTuning, true, 0, 100, 200, 100, 20, 100},
        {G::kTuning, true, 1, 100, 200, 200, 20, 100},
        {G::kTuning, true, 3, 100, 25, 15, 20, 100},
        {G::kTuning, false, 0, 100, 200, 50, 72, 100},
        {G::kTuning, false, 4, 100, 25, 50, 72, 100},
        // Max: the frequency's IntraCorr and its limit; the other limits: IntraCorr 50.
        {G::kMax, true, 2, 100, 200, 100, 20, 100},
        {G::kMax, false, 4, 90, 25, 15, 20, 90},
        {G::kMaxDiagonal, true, 1, 80, 200, 50, 20, 80},
        {G::kMaxDiagonal, false, 1, 80, 200, 50, 20, 80},
        {G::kMidRange, true, 0, 40, 200, 50, 20, 40},
        {G::kMinRange, false, 3, 0, 25, 50, 20, 0},
        // Limits edited past 0..100 go out as they are.
        {G::kMinRange, true, 0, -3, 200, 50, 20, -3},
        {G::kMax, true, 0, 104, 200, 100, 20, 104},
        // Digital: full duty, IntraCorr 50.
        {G::kDigital, true, 0, 100, 200, 50, 20, 100},
        {G::kDigital, false, 3, 100, 25, 50, 20, 100},
        // No power amplifier: burst length 0, the Max limit.
        {G::kNoAmplifier, true, 1, 100, 0, 200, 20, 100},
        {G::kNoAmplifier, false, 3, 70, 0, 15, 20, 70},
    };
    for (const tPingRow& r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.group) << " mode " << r.tuningMode << " f " << r.frequency);
        const tSonarPingParameters p = SonarTestPingParameters({r.group, r.frequency, 0, r.tuningMode, r.limit});
        EXPECT_EQ(p.mode, 1);
        EXPECT_EQ(p.channel, 0u);
        EXPECT_EQ(p.frequency, r.frequency);
        EXPECT_EQ(p.ping[0], r.burst);
        EXPECT_EQ(p.ping[1], 100u);
        EXPECT_EQ(p.ping[2], 12u);
        EXPECT_EQ(p.channelLimit, r.intraCorr);
        EXPECT_EQ(p.historyLevel, 0);
        EXPECT_EQ(p.secondHistoryWord, r.ninth);
        EXPECT_EQ(p.sensitivity, r.duty);
    }
    // A frequency outside 0..4 pings as 200 / 50.
    const tSonarPingParameters other = SonarTestPingParameters({G::kMax, 7, 0, true, 100});
    EXPECT_EQ(other.ping[0], 200u);
    EXPECT_EQ(other.channelLimit, 50u);
}

} // namespace
