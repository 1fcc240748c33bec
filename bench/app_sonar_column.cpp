// One sonar column of the built-in scene through the whole unit: the tick's preparation,
// the scene column, its processing, its drawing into the two primary views and two
// 480 × 480 derived views, and its notices to three subscribers, against the 50 ms a
// column may take: "ratio sonar_column <value> vs budget_50ms".
//
// The unit runs on the virtual clock; the column's cost is the real time of 70 ms of
// virtual time (one column) with the sonar running, less the same with the sonar in
// standby, so that the rest of the unit's periodic work is not counted.
#include "unit_column_cost.h"

namespace {

constexpr u16 kViewSize = 480;

void BM_SonarColumn(benchmark::State& state) {
    tUnitHarness unit;
    if (!ffbench::BootSeededUnit(state, unit)) return;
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

    ffbench::ReportColumnCost(state, unit, "sonar_column", [&] { unit.ClearNotices(); });
    unit.ShutDown();
}
BENCHMARK(BM_SonarColumn)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

FF_BENCHMARK_MAIN()
