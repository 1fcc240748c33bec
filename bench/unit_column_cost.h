// What one sonar column costs a booted unit on the virtual clock: the real time of 70 ms
// of virtual time (one column) with the sonar running, less the same with the sonar in
// standby, so that the rest of the unit's periodic work is not counted. The column's
// cost against the 50 ms a column may take is reported as "ratio <name> <v> vs
// budget_50ms".
#pragma once

#include "ratio.h"
#include "sonar/records/interface_sonar.h"
#include "tests/support/unit_harness.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace ffbench {

// Boots the unit with the generator seeded (1); false, with the benchmark skipped, when
// it did not boot.
inline bool BootSeededUnit(benchmark::State& state, tUnitHarness& unit) {
    tHarnessOptions options;
    options.seeded = true;
    options.seed = 1;
    if (unit.Boot(options)) return true;
    state.SkipWithError("the unit did not boot");
    return false;
}

// Runs the benchmark's iterations, each 20 columns running and 20 in standby; `perColumn`
// runs after each column's 70 ms.
inline void ReportColumnCost(benchmark::State& state, tUnitHarness& unit, const char* name,
                             const std::function<void()>& perColumn = {}) {
    constexpr double kBudgetSeconds = 0.050;
    constexpr u32 kColumnMs = 70;
    constexpr int kColumns = 20;
    auto secondsOf = [&] {
        const auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < kColumns; ++i) {
            unit.RunFor(kColumnMs);
            if (perColumn) perColumn();
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    };
    double running = 0, standby = 0;
    int rounds = 0;
    for (auto _ : state) {
        running += secondsOf();
        unit.RunOnTask([] { tInterfaceSonar().SetStandbyMode(1); });
        unit.RunFor(200);
        standby += secondsOf();
        unit.RunOnTask([] { tInterfaceSonar().SetStandbyMode(0); });
        unit.RunFor(200);
        ++rounds;
    }
    if (rounds == 0) return;
    const double seconds = std::max(0.0, running - standby) / double(rounds * kColumns);
    const std::string prefix = std::string("ratio ") + name + " ";
    std::erase_if(ExtraRatioLines(), [&](const std::string& l) { return l.starts_with(prefix); });
    ReportRatio(name, seconds / kBudgetSeconds, "budget_50ms");
}

} // namespace ffbench
