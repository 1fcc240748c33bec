// The sonar test's steps: 32 entries of {frequency index, step id} in a fixed order, the
// seven groups the step ids fall into, the searches for a supported entry and the ping
// parameters each group applies.
#pragma once

#include "kernel/types.h"
#include "sonar/records/sonar_client_types.h"

inline constexpr i32 kSonarTestStepCount = 32;
inline constexpr u32 kSonarTestFrequencyCount = 5;
// The step id of an entry whose frequency the model lacks.
inline constexpr u32 kUnsupportedStep = 100;

struct tSonarTestStep {
    u32 frequency = 0;
    u32 id = kUnsupportedStep;
};

struct tSonarTestSteps {
    tSonarTestStep entry[kSonarTestStepCount];
};

enum class tSonarTestGroup : u8 {
    kTuning,       // 0-4: the noise screen
    kMax,          // 5, 9, 13, 17, 21
    kMaxDiagonal,  // 6, 10, 14, 18, 22
    kMidRange,     // 7, 11, 15, 19, 23
    kMinRange,     // 8, 12, 16, 20, 24
    kDigital,      // 25, 26: the read-outs
    kNoAmplifier,  // 27-31: burst length 0
    kNone,         // unsupported
};

tSonarTestGroup SonarTestGroupOf(u32 stepId);
// The limit column a group edits and pings with (0 Max, 1 Max Diag., 2 MidRange,
// 3 MinRange); -1 for the groups that use none.
i32 SonarTestLimitColumn(tSonarTestGroup group);
// True for the groups whose screen is the chart section.
bool SonarTestShowsChart(tSonarTestGroup group);

// The table with the frequencies `supported` says the model has (unsupported: id 100).
tSonarTestSteps BuildSonarTestSteps(bool (*supported)(i32 frequency));
// From index `from`, the next supported entry in direction +1 or -1, wrapping; the search
// covers one turn and gives -1 when no entry is supported. With `includeFrom` the entry at
// `from` itself is looked at first.
i32 FindSupportedStep(const tSonarTestSteps& steps, i32 from, i32 direction, bool includeFrom);

// The ping parameters of a step: the group, the frequency, the mode (tuning from the
// factory sequence or a plain test) and the limit (percent) the group uses; the channel.
struct tSonarTestPing {
    tSonarTestGroup group = tSonarTestGroup::kTuning;
    u32 frequency = 0;
    u32 channel = 0;
    bool tuningMode = false;
    i32 limit = 100;
};
tSonarPingParameters SonarTestPingParameters(const tSonarTestPing& step);
