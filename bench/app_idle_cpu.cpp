// The headless emulator left idle: its CPU time over 10 s of wall time, without its
// start-up and power-off, as a fraction of one core ("ratio emulator_idle_cpu <value> vs
// one_core") and against a bare loop of 5 ms sleeps run beside it for as long ("ratio
// emulator_idle_cpu <value> vs plain_5ms_loop"): on a loaded machine the cost of waking
// every 5 ms is the floor an idle unit cannot go below.
#include "emulator_beside.h"
#include "ratio.h"

namespace {

void BM_EmulatorIdle(benchmark::State& state) {
    for (auto _ : state) {
        ffbench::tCostOverLoop cost;
        if (!ffbench::MeasureInFreshFolder(state, "idle\nwait 10000\n", cost)) break;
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
