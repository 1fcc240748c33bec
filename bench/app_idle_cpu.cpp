// The headless emulator left idle: its CPU time over 10 s of wall time, without its
// start-up and power-off, as a fraction of one core ("ratio emulator_idle_cpu <value> vs
// one_core") and against a bare loop of 5 ms sleeps run beside it for as long ("ratio
// emulator_idle_cpu <value> vs plain_5ms_loop"): on a loaded machine the cost of waking
// every 5 ms is the floor an idle unit cannot go below.
#include "ratio.h"
#include "tests/support/temp_folder.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <thread>
#include <time.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// build/<preset>/bench/bench_app_idle_cpu -> build/<preset>/app/fishfinder
std::string EmulatorPath() {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    self[n] = 0;
    std::string dir(self);
    return dir.substr(0, dir.find_last_of('/')) + "/../app/fishfinder";
}

struct tRunCost {
    bool ok;
    double cpu, wall;
};

// Runs the emulator headless with the script; its CPU and wall time in seconds.
tRunCost RunEmulator(const std::string& exe, const std::string& script) {
    const char* argv[] = {exe.c_str(), "--headless", "--script", script.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    auto start = std::chrono::steady_clock::now();
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return {false, 0, 0};
    int status = 0;
    struct rusage usage = {};
    wait4(pid, &status, 0, &usage);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, cpu, wall};
}

void WriteScript(const std::string& path, const char* text) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return;
    std::fputs(text, f);
    std::fclose(f);
}

// A thread that sleeps 5 ms at a time until told to stop; its CPU time in seconds.
class tPlainSleepLoop {
public:
    tPlainSleepLoop() : thread_([this] { Run(); }) {}
    double Stop() {
        stop_.store(true);
        thread_.join();
        return cpu_;
    }

private:
    void Run() {
        while (!stop_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        timespec t = {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        cpu_ = double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    }

    std::atomic<bool> stop_{false};
    double cpu_ = 0;
    std::thread thread_;
};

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
        // Start-up and power-off cost the same in both runs: the difference is 10 s idle.
        tPlainSleepLoop loop;
        const auto loopStart = std::chrono::steady_clock::now();
        tRunCost longRun = RunEmulator(exe, idle);
        const double loopCpu = loop.Stop();
        const double loopWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count();
        tRunCost shortRun = RunEmulator(exe, brief);
        if (!longRun.ok || !shortRun.ok) {
            state.SkipWithError("the emulator did not run and power off");
            break;
        }
        double cpu = longRun.cpu - shortRun.cpu, wall = longRun.wall - shortRun.wall;
        state.counters["idle_cpu_s"] = cpu;
        state.counters["idle_wall_s"] = wall;
        const double share = wall > 0 && cpu > 0 ? cpu / wall : 0;
        const double loopShare = loopWall > 0 ? loopCpu / loopWall : 0;
        state.counters["loop_cpu_s"] = loopCpu;
        ffbench::ReportRatio("emulator_idle_cpu", share, "one_core");
        ffbench::ReportRatio("emulator_idle_cpu", loopShare > 0 ? share / loopShare : 0, "plain_5ms_loop");
    }
}

} // namespace

BENCHMARK(BM_EmulatorIdle)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

FF_BENCHMARK_MAIN()
