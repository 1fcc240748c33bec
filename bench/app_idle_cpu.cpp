// The headless emulator left idle: its CPU time over 10 s of wall time, without its
// start-up and power-off, as a fraction of one core ("ratio emulator_idle_cpu <value> vs
// one_core") and against a bare loop of 5 ms sleeps run beside it for as long ("ratio
// emulator_idle_cpu <value> vs plain_5ms_loop"): on a loaded machine the cost of waking
// every 5 ms is the floor an idle unit cannot go below.
#include "emulator_beside.h"
#include "ratio.h"
#include "tests/support/temp_folder.h"

#include <string>
#include <unistd.h>

namespace {

using ffbench::EmulatorPath;
using ffbench::WriteScript;

void BM_EmulatorIdle(benchmark::State& state) {
    // The emulator writes its ".dat" and ".ini" here too; all of it goes with the folder.
    const tTempFolder folder("ff-bench-idle-");
    std::string dir = folder.Path(), exe = dir + "/fishfinder";
    std::string idle = dir + "/idle.txt", brief = dir + "/brief.txt";
    if (symlink(EmulatorPath().c_str(), exe.c_str()) != 0) {
        state.SkipWithError("no emulator beside the benchmark");
        return;
    }
    WriteScript(idle, "idle\nwait 10000\n");
    WriteScript(brief, "idle\n");
    for (auto _ : state) {
        // The difference of the two runs is 10 s idle.
        const ffbench::tCostOverLoop cost = ffbench::MeasureBesideSleepLoop(exe, idle, brief);
        if (!cost.ok) {
            state.SkipWithError("the emulator did not run and power off");
            break;
        }
        state.counters["idle_cpu_s"] = cost.cpu;
        state.counters["idle_wall_s"] = cost.wall;
        state.counters["loop_cpu_s"] = cost.loopCpu;
        ffbench::ReportRatio("emulator_idle_cpu", cost.Share(), "one_core");
        ffbench::ReportRatio("emulator_idle_cpu", cost.OverLoop(), "plain_5ms_loop");
    }
}

} // namespace

BENCHMARK(BM_EmulatorIdle)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

FF_BENCHMARK_MAIN()
