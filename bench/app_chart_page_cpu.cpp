// The headless emulator in real time on its first page, the Full Sonar Chart, for 20 s:
// its CPU time (user + system, from /proc) without its start-up and power-off, against a
// bare loop of 5 ms sleeps run beside it for as long ("ratio chart_page_cpu <value> vs
// plain_5ms_loop"). A column every 50 ms goes into the chart views and onto the screen;
// an idle unit costs about 4 loops.
#include "emulator_beside.h"
#include "ratio.h"

namespace {

void BM_ChartPageCpu(benchmark::State& state) {
    for (auto _ : state) {
        ffbench::tCostOverLoop cost;
        if (!ffbench::MeasureInFreshFolder(state, "idle\nwait 20000\n", cost)) break;
        state.counters["chart_cpu_s"] = cost.cpu;
        state.counters["chart_wall_s"] = cost.wall;
        state.counters["loop_cpu_s"] = cost.loopCpu;
        ffbench::ReportRatio("chart_page_cpu", cost.OverLoop(), "plain_5ms_loop");
    }
}

} // namespace

BENCHMARK(BM_ChartPageCpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

FF_BENCHMARK_MAIN()
