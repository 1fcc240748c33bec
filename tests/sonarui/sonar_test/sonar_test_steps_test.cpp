// The sonar test's step table, the searches through it and the ping parameters of every
// group in both modes.
#include "sonarui/sonar_test/sonar_test_steps.h"

#include "sonar_test_fixture.h"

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

// A step's group, mode, frequency and limit, and what it applies.
struct tPingRow {
    tSonarTestGroup group;
    bool tuningMode;
    i32 limit;
    tExpectedPing ping;
};

TEST(SonarTestSteps, PingParametersOfEveryGroupInBothModes) {
    using G = tSonarTestGroup;
    const tPingRow rows[] = {
        // Tuning: the per-frequency IntraCorr in tuning mode; 50 and 72 in test mode.
        {G::kTuning, true, 100, {0, 200, 100, 20, 100}},
        {G::kTuning, true, 100, {1, 200, 200, 20, 100}},
        {G::kTuning, true, 100, {3, 25, 15, 20, 100}},
        {G::kTuning, false, 100, {0, 200, 50, 72, 100}},
        {G::kTuning, false, 100, {4, 25, 50, 72, 100}},
        // Max: the frequency's IntraCorr and its limit; the other limits: IntraCorr 50.
        {G::kMax, true, 100, {2, 200, 100, 20, 100}},
        {G::kMax, false, 90, {4, 25, 15, 20, 90}},
        {G::kMaxDiagonal, true, 80, {1, 200, 50, 20, 80}},
        {G::kMaxDiagonal, false, 80, {1, 200, 50, 20, 80}},
        {G::kMidRange, true, 40, {0, 200, 50, 20, 40}},
        {G::kMinRange, false, 0, {3, 25, 50, 20, 0}},
        // Limits edited past 0..100 go out as they are.
        {G::kMinRange, true, -3, {0, 200, 50, 20, -3}},
        {G::kMax, true, 104, {0, 200, 100, 20, 104}},
        // Digital: full duty, IntraCorr 50.
        {G::kDigital, true, 100, {0, 200, 50, 20, 100}},
        {G::kDigital, false, 100, {3, 25, 50, 20, 100}},
        // No power amplifier: burst length 0, the Max limit.
        {G::kNoAmplifier, true, 100, {1, 0, 200, 20, 100}},
        {G::kNoAmplifier, false, 70, {3, 0, 15, 20, 70}},
    };
    for (const tPingRow& r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.group) << " mode " << r.tuningMode << " f " << r.ping.frequency);
        ExpectPing(SonarTestPingParameters({r.group, r.ping.frequency, 0, r.tuningMode, r.limit}), r.ping);
    }
    // A frequency outside 0..4 pings as 200 / 50.
    const tSonarPingParameters other = SonarTestPingParameters({G::kMax, 7, 0, true, 100});
    EXPECT_EQ(other.ping[0], 200u);
    EXPECT_EQ(other.channelLimit, 50u);
}

} // namespace
