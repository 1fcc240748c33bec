// The headless emulator in real time on its first page, the Full Sonar Chart, for 20 s:
// its CPU time (user + system, from /proc) without its start-up and power-off, against a
// bare loop of 5 ms sleeps run beside it for as long ("ratio chart_page_cpu <value> vs
// plain_5ms_loop"). A column every 50 ms goes into the chart views and onto the screen;
// an idle unit costs about 4 loops.
#include "emulator_beside.h"
#include "ratio.h"
#include "tests/support/temp_folder.h"

#include <string>
#include <unistd.h>

namespace {

void BM_ChartPageCpu(benchmark::State& state) {
    // The emulator writes its ".dat" and ".ini" here too; all of it goes with the folder.
    const tTempFolder folder("ff-bench-chart-");
    const std::string dir = folder.Path(), exe = dir + "/fishfinder";
    const std::string chart = dir + "/chart.txt", brief = dir + "/brief.txt";
    if (symlink(ffbench::EmulatorPath().c_str(), exe.c_str()) != 0) {
        state.SkipWithError("no emulator beside the benchmark");
        return;
    }
    ffbench::WriteScript(chart, "idle\nwait 20000\n");
    ffbench::WriteScript(brief, "idle\n");
    for (auto _ : state) {
        const ffbench::tCostOverLoop cost = ffbench::MeasureBesideSleepLoop(exe, chart, brief);
        if (!cost.ok) {
            state.SkipWithError("the emulator did not run and power off");
            break;
        }
        state.counters["chart_cpu_s"] = cost.cpu;
        state.counters["chart_wall_s"] = cost.wall;
        state.counters["loop_cpu_s"] = cost.loopCpu;
        ffbench::ReportRatio("chart_page_cpu", cost.OverLoop(), "plain_5ms_loop");
    }
}

} // namespace

BENCHMARK(BM_ChartPageCpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

FF_BENCHMARK_MAIN()
