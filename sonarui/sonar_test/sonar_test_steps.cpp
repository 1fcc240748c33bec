/*
 * Maps the sonar test's step ids to groups, and groups to a limit column and ping parameters. The
 * caller owns the step table and the current index; nothing is remembered here between calls.
 * BuildSonarTestSteps fills the table for one model, FindSupportedStep then moves through it, and
 * the id found there gives the group on which the screen, the limit and the ping depend.
 */
#include "sonarui/sonar_test/sonar_test_steps.h"

namespace {

// Position and id are different things: position 3 holds id 4. Within each run the frequencies go
// 0, 1, 2, 4, 3, so index 4 is visited before index 3.
constexpr tSonarTestStep kOrder[kSonarTestStepCount] = {
    {0, 0},  {1, 1},  {2, 2},  {4, 4},  {3, 3},  {0, 5},  {0, 6},  {0, 7},  {0, 8},  {1, 9},  {1, 10},
    {1, 11}, {1, 12}, {2, 13}, {2, 14}, {2, 15}, {2, 16}, {4, 21}, {4, 22}, {4, 23}, {4, 24}, {3, 17},
    {3, 18}, {3, 19}, {3, 20}, {0, 25}, {3, 26}, {0, 27}, {1, 28}, {2, 29}, {4, 31}, {3, 30},
};

// Burst length and IntraCorr value per frequency; 455 and 800 kHz ping short.
struct tPingConstants {
    u32 burst;
    u32 intraCorr;
};
constexpr tPingConstants kConstants[kSonarTestFrequencyCount] = {{200, 100}, {200, 200}, {200, 100}, {25, 15}, {25, 15}};
constexpr tPingConstants kOtherFrequency = {200, 50};

// The values every step passes alike.
constexpr u32 kTestFlag = 1;
constexpr u32 kFifthValue = 100;
constexpr u32 kConverterVolts = 12;
constexpr u32 kPlainIntraCorr = 50;
constexpr u16 kNinthValue = 20;
constexpr u16 kTestModeNinthValue = 72;
constexpr i32 kFullDuty = 100;

} // namespace

tSonarTestGroup SonarTestGroupOf(u32 id) {
    if (id <= 4) return tSonarTestGroup::kTuning;
    // Ids 5 to 24 come in fours, one four per frequency. Id 11 gives 1 + 6 % 4 = 3, which is
    // kMidRange; this relies on the order of the enumerators from kMax to kMinRange.
    if (id <= 24) return static_cast<tSonarTestGroup>(1 + (id - 5) % 4);
    if (id <= 26) return tSonarTestGroup::kDigital;
    if (id <= 31) return tSonarTestGroup::kNoAmplifier;
    return tSonarTestGroup::kNone;
}

i32 SonarTestLimitColumn(tSonarTestGroup group) {
    switch (group) {
    case tSonarTestGroup::kMax:
    // Shares column 0 with kMax, so both groups work with the same limit of a frequency.
    case tSonarTestGroup::kNoAmplifier:
        return 0;
    case tSonarTestGroup::kMaxDiagonal:
        return 1;
    case tSonarTestGroup::kMidRange:
        return 2;
    case tSonarTestGroup::kMinRange:
        return 3;
    default:
        return -1;
    }
}

bool SonarTestShowsChart(tSonarTestGroup group) { return SonarTestLimitColumn(group) >= 0; }

tSonarTestSteps BuildSonarTestSteps(bool (*supported)(i32 frequency)) {
    tSonarTestSteps steps;
    for (i32 i = 0; i < kSonarTestStepCount; ++i) {
        steps.entry[i] = kOrder[i];
        // Only the id is replaced; the entry keeps its place and frequency, so an index means the
        // same step on every model.
        if (!supported(i32(kOrder[i].frequency))) steps.entry[i].id = kUnsupportedStep;
    }
    return steps;
}

i32 FindSupportedStep(const tSonarTestSteps& steps, i32 from, i32 direction, bool includeFrom) {
    i32 i = from;
    for (i32 n = 0; n < kSonarTestStepCount; ++n) {
        // Adding the count before the remainder keeps the sum from going negative: from 0 in
        // direction -1 it is 31 % 32 = 31, and from 31 in direction +1 it is 64 % 32 = 0. Without
        // includeFrom the last look falls on `from` itself, so a lone supported entry finds itself
        // again.
        if (n > 0 || !includeFrom) i = (i + direction + kSonarTestStepCount) % kSonarTestStepCount;
        if (steps.entry[i].id != kUnsupportedStep) return i;
    }
    return -1;
}

tSonarPingParameters SonarTestPingParameters(const tSonarTestPing& step) {
    // The check keeps the array access in range; an index of 5 or more gets the fallback pair.
    const tPingConstants k = step.frequency < kSonarTestFrequencyCount ? kConstants[step.frequency] : kOtherFrequency;
    u32 intraCorr = kPlainIntraCorr;
    u16 ninth = kNinthValue;
    i16 duty = i16(kFullDuty);
    switch (step.group) {
    case tSonarTestGroup::kTuning:
        if (step.tuningMode) {
            // Tuning mode takes the frequency's own value and keeps 20 as the ninth; test mode
            // keeps the plain 50 and sends 72.
            intraCorr = k.intraCorr;
        } else {
            ninth = kTestModeNinthValue;
        }
        break;
    case tSonarTestGroup::kMax:
    case tSonarTestGroup::kNoAmplifier:
        intraCorr = k.intraCorr;
        duty = i16(step.limit);
        break;
    case tSonarTestGroup::kMaxDiagonal:
    case tSonarTestGroup::kMidRange:
    case tSonarTestGroup::kMinRange:
        duty = i16(step.limit);
        break;
    default:
        break;
    }
    // Only the burst is dropped without the amplifier: frequency 3 with limit 80 gives burst 0,
    // intraCorr 15 and duty 80, where kMax would give burst 25.
    const u32 burst = step.group == tSonarTestGroup::kNoAmplifier ? 0 : k.burst;
    return WindowPingParameters(kTestFlag, step.channel, step.frequency, burst, kFifthValue, kConverterVolts,
                                intraCorr, 0, ninth, duty);
}
