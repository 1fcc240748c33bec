// What the benchmarks that start the emulator share: its path beside the benchmark, a
// script file, a headless run's CPU time, and a bare loop of 5 ms sleeps run beside it,
// the floor a unit that wakes every 5 ms cannot go below on the same machine at the same
// time.
#pragma once

#include "tests/support/beside_program.h"
#include "tests/support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace ffbench {

// build/<preset>/bench/bench_<name> -> build/<preset>/app/fishfinder
using fftest::EmulatorPath;

inline void WriteScript(const std::string& path, const char* text) {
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

struct tRunCost {
    bool ok;
    double cpu, wall; // seconds
};

// User + system time of a process that has ended but is not yet reaped, from /proc.
inline double EndedProcessCpu(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields after the command's closing parenthesis: state is field 3, utime 14, stime 15.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// Runs the emulator headless (real time) with the script; its CPU and wall time.
inline tRunCost RunEmulator(const std::string& exe, const std::string& script) {
    const char* argv[] = {exe.c_str(), "--headless", "--script", script.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const auto start = std::chrono::steady_clock::now();
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return {false, 0, 0};
    siginfo_t ended = {};
    waitid(P_PID, id_t(pid), &ended, WEXITED | WNOWAIT); // ended, its /proc entry still there
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = EndedProcessCpu(pid);
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, cpu, wall};
}

// A long and a brief run of the emulator: start-up and power-off cost the same in both,
// so the difference is what the long script's extra time cost. A plain sleep loop runs
// beside the long run.
struct tCostOverLoop {
    bool ok = false;
    double cpu = 0, wall = 0;         // the long run's extra
    double loopCpu = 0, loopWall = 0; // the loop's, over the long run
    double Share() const { return wall > 0 && cpu > 0 ? cpu / wall : 0; }
    double LoopShare() const { return loopWall > 0 ? loopCpu / loopWall : 0; }
    double OverLoop() const { return LoopShare() > 0 ? Share() / LoopShare() : 0; }
};

inline tCostOverLoop MeasureBesideSleepLoop(const std::string& exe, const std::string& longScript,
                                            const std::string& briefScript) {
    tCostOverLoop out;
    tPlainSleepLoop loop;
    const auto loopStart = std::chrono::steady_clock::now();
    const tRunCost longRun = RunEmulator(exe, longScript);
    out.loopCpu = loop.Stop();
    out.loopWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count();
    const tRunCost briefRun = RunEmulator(exe, briefScript);
    out.ok = longRun.ok && briefRun.ok;
    out.cpu = longRun.cpu - briefRun.cpu;
    out.wall = longRun.wall - briefRun.wall;
    return out;
}

// The long script against an "idle" one, run from a fresh folder (the emulator writes its
// ".dat" and ".ini" there; all of it goes with the folder). False, the benchmark skipped,
// when the emulator is missing or did not run and power off.
inline bool MeasureInFreshFolder(benchmark::State& state, const char* longScript, tCostOverLoop& out) {
    const tTempFolder folder("ff-bench-emulator-");
    const std::string dir = folder.Path(), exe = dir + "/fishfinder";
    const std::string longPath = dir + "/long.txt", briefPath = dir + "/brief.txt";
    if (symlink(EmulatorPath().c_str(), exe.c_str()) != 0) {
        state.SkipWithError("no emulator beside the benchmark");
        return false;
    }
    WriteScript(longPath, longScript);
    WriteScript(briefPath, "idle\n");
    out = MeasureBesideSleepLoop(exe, longPath, briefPath);
    if (!out.ok) state.SkipWithError("the emulator did not run and power off");
    return out.ok;
}

} // namespace ffbench
