// The system timer's lateness over 10 s (p50, p99, max of each 5 ms pass against its
// due time) against a plain clock_nanosleep loop with absolute 5 ms deadlines.
#include "ratio.h"

#include "kernel/clock.h"
#include "kernel/idle.h"
#include "kernel/kernel_lock.h"
#include "kernel/scheduler.h"
#include "kernel/task.h"
#include "kernel/timer.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <time.h>
#include <vector>

namespace {

// Collects how many microseconds late each 5 ms deadline is met, for the kernel timer and for a
// plain sleep loop, over ten seconds each. The timer side samples through a hook while gRecording
// is set; the loop gathers its own samples. Summarise reduces each set to three figures kept in
// globals, because main prints them and their ratios after the benchmarks have run.
constexpr int kSeconds = 10;
constexpr int kPasses = kSeconds * 200;

struct tLateness {
    double p50 = 0, p99 = 0, max = 0;
};

// Taken by value because it is sorted here. No samples give zeros.
tLateness Summarise(std::vector<double> us) {
    tLateness l;
    if (us.empty()) return l;
    std::sort(us.begin(), us.end());
    // With 2000 samples these are the sorted entries 1000 and 1980.
    l.p50 = us[us.size() / 2];
    l.p99 = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    l.max = us.back();
    return l;
}

std::vector<double> gKernelSamples;
std::atomic<bool> gRecording{false};

// Runs on every timer pass, inside the interrupt.
void RecordPass(u32, u32) {
    if (!gRecording.load(std::memory_order_relaxed)) return;
    u64 now = RealClockMicroseconds();
    // Milliseconds to microseconds, widened before the multiplication: in 32 bits the product
    // would overflow after about 71 minutes.
    u64 due = u64(TimerThreadPassTime()) * 1000;
    // An early pass counts as 0, since the unsigned difference would wrap to a huge value. The cap
    // of 4000 equals the reserved capacity, so the vector does not reallocate inside the
    // interrupt.
    if (gKernelSamples.size() < size_t(kPasses) * 2) gKernelSamples.push_back(now > due ? double(now - due) : 0.0);
}

tLateness gOurs;
tLateness gBaseline;

void BM_KernelTimerLateness(benchmark::State& state) {
    SetKernelRunning();
    gKernelSamples.reserve(size_t(kPasses) * 2);
    tTask* idle = new tTask(kIdlePriority, IdleTask, nullptr, kIdleStackBytes, "Idle");
    StartFirstTask(idle);
    // The space is reserved and the hook is set before the timer thread starts, so the first pass
    // finds both in place.
    SetTestsTickHook(RecordPass);
    StartTimerThread();
    for (auto _ : state) {
        gRecording.store(true);
        std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
        gRecording.store(false);
    }
    StopTimerThread();
    // Read only after the timer has stopped.
    gOurs = Summarise(gKernelSamples);
    state.counters["p50_us"] = gOurs.p50;
    state.counters["p99_us"] = gOurs.p99;
    state.counters["max_us"] = gOurs.max;
}
// A fixed count keeps the library from entering again to find one, which would start the kernel
// twice.
BENCHMARK(BM_KernelTimerLateness)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ClockNanosleepLateness(benchmark::State& state) {
    std::vector<double> samples;
    samples.reserve(kPasses);
    for (auto _ : state) {
        timespec next;
        clock_gettime(CLOCK_MONOTONIC, &next);
        for (int i = 0; i < kPasses; ++i) {
            // The deadline advances from the last deadline, not from the wake-up, so one late pass
            // does not shift the rest.
            next.tv_nsec += 5000000;
            // tv_nsec must stay below one second or the sleep call rejects it: 998000000 + 5000000
            // becomes 3000000 with one second carried.
            if (next.tv_nsec >= 1000000000) {
                next.tv_nsec -= 1000000000;
                ++next.tv_sec;
            }
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
            timespec now;
            clock_gettime(CLOCK_MONOTONIC, &now);
            // The nanosecond part may be negative: 5.001 s against 4.999 s gives 1000000 - 998000
            // = 2000.
            double late = double(now.tv_sec - next.tv_sec) * 1e6 + double(now.tv_nsec - next.tv_nsec) / 1e3;
            samples.push_back(late > 0 ? late : 0.0);
        }
    }
    gBaseline = Summarise(samples);
    state.counters["p50_us"] = gBaseline.p50;
    state.counters["p99_us"] = gBaseline.p99;
    state.counters["max_us"] = gBaseline.max;
}
BENCHMARK(BM_ClockNanosleepLateness)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// A zero baseline gives 0 in place of a division by zero, as when a filter left that benchmark
// out.
double Ratio(double ours, double base) { return base > 0 ? ours / base : 0.0; }

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    std::printf("timer lateness (us): ours p50 %.0f p99 %.0f max %.0f; clock_nanosleep p50 %.0f p99 %.0f max %.0f\n",
                gOurs.p50, gOurs.p99, gOurs.max, gBaseline.p50, gBaseline.p99, gBaseline.max);
    ffbench::ReportRatio("timer_lateness_p50", Ratio(gOurs.p50, gBaseline.p50), "clock_nanosleep");
    ffbench::ReportRatio("timer_lateness_p99", Ratio(gOurs.p99, gBaseline.p99), "clock_nanosleep");
    ffbench::ReportRatio("timer_lateness_max", Ratio(gOurs.max, gBaseline.max), "clock_nanosleep");
    for (const std::string& line : ffbench::ExtraRatioLines()) std::printf("%s\n", line.c_str());
    benchmark::Shutdown();
    return 0;
}
