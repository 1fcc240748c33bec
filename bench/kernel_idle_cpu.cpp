// The CPU time of an idle kernel (the Idle task and the 5 ms timer only) over 10 s, as a
// fraction of one core. An idle kernel must not spin.
#include "ratio.h"

#include "kernel/idle.h"
#include "kernel/kernel_lock.h"
#include "kernel/scheduler.h"
#include "kernel/task.h"
#include "kernel/timer.h"

#include <chrono>
#include <thread>
#include <time.h>

namespace {

constexpr int kSeconds = 10;

double ProcessCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void BM_IdleKernelCpu(benchmark::State& state) {
    SetKernelRunning();
    tTask* idle = new tTask(kIdlePriority, IdleTask, nullptr, kIdleStackBytes, "Idle");
    StartFirstTask(idle);
    StartTimerThread();
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // settle
    double fraction = 0;
    for (auto _ : state) {
        double cpu0 = ProcessCpuSeconds();
        auto wall0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
        double cpu = ProcessCpuSeconds() - cpu0;
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        fraction = cpu / wall;
    }
    StopTimerThread();
    state.counters["cpu_fraction"] = fraction;
    ffbench::ReportRatio("idle_cpu", fraction, "one_core");
}
BENCHMARK(BM_IdleKernelCpu)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// For scale: what a bare thread waking every 5 ms costs on this host.
void BM_PlainFiveMsSleepLoopCpu(benchmark::State& state) {
    double fraction = 0;
    for (auto _ : state) {
        double cpu0 = ProcessCpuSeconds();
        auto wall0 = std::chrono::steady_clock::now();
        std::thread sleeper([] {
            auto next = std::chrono::steady_clock::now();
            for (int i = 0; i < kSeconds * 200; ++i) {
                next += std::chrono::milliseconds(5);
                std::this_thread::sleep_until(next);
            }
        });
        sleeper.join();
        double cpu = ProcessCpuSeconds() - cpu0;
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        fraction = cpu / wall;
    }
    state.counters["cpu_fraction"] = fraction;
    ffbench::ReportRatio("plain_5ms_loop_cpu", fraction, "one_core");
}
BENCHMARK(BM_PlainFiveMsSleepLoopCpu)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

FF_BENCHMARK_MAIN()
