// One sonar column of the built-in scene through the whole unit: the tick's preparation,
// the scene column, its processing, its drawing into the two primary views and two
// 480 × 480 derived views, and its notices to three subscribers, against the 50 ms a
// column may take: "ratio sonar_column <value> vs budget_50ms".
//
// The unit runs on the virtual clock; the column's cost is the real time of 70 ms of
// virtual time (one column) with the sonar running, less the same with the sonar in
// standby, so that the rest of the unit's periodic work is not counted.
#include "ratio.h"
#include "sonar/records/interface_sonar.h"
#include "support/unit_harness.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr double kBudgetSeconds = 0.050;
constexpr u32 kColumnMs = 70;
constexpr u16 kViewSize = 480;

double SecondsOf(tUnitHarness& unit, int columns) {
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < columns; ++i) {
        unit.RunFor(kColumnMs);
        unit.ClearNotices();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void BM_SonarColumn(benchmark::State& state) {
    tUnitHarness unit;
    tHarnessOptions options;
    options.seeded = true;
    options.seed = 1;
    if (!unit.Boot(options)) {
        state.SkipWithError("the unit did not boot");
        return;
    }
    for (u32 channel = 0; channel < 2; ++channel) {
        tSonarChartViewRequest request;
        request.width = kViewSize;
        request.height = kViewSize;
        request.channel = channel;
        int view = -1;
        unit.MakeChartView(request, &view);
    }
    // The sonar source and the probe twice: three subscribers of every notice.
    unit.SubscribeToSonar(61);
    unit.SubscribeToSonar(62);
    unit.RunFor(1000);

    constexpr int kColumns = 20;
    double running = 0, standby = 0;
    int rounds = 0;
    for (auto _ : state) {
        running += SecondsOf(unit, kColumns);
        unit.RunOnTask([] { tInterfaceSonar().SetStandbyMode(1); });
        unit.RunFor(200);
        standby += SecondsOf(unit, kColumns);
        unit.RunOnTask([] { tInterfaceSonar().SetStandbyMode(0); });
        unit.RunFor(200);
        ++rounds;
    }
    if (rounds > 0) {
        const double perColumn = std::max(0.0, running - standby) / double(rounds * kColumns);
        std::vector<std::string>& lines = ffbench::ExtraRatioLines();
        std::erase_if(lines, [](const std::string& l) { return l.starts_with("ratio sonar_column "); });
        ffbench::ReportRatio("sonar_column", perColumn / kBudgetSeconds, "budget_50ms");
    }
    unit.ShutDown();
}
BENCHMARK(BM_SonarColumn)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

FF_BENCHMARK_MAIN()
