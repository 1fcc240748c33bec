// A user's journey through the pages and the settings menus, run by the headless emulator
// on the virtual clock from a fresh folder, start-up, screenshots and power-off included:
// its wall time over the virtual time its script lets pass ("ratio headless_virtual_time
// <value> vs real_time"; below 1 the journey runs faster than a user could go through it).
#include "emulator_beside.h"
#include "ratio.h"
#include "tests/support/temp_folder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The journeys of tests/app/journeys/e2e_pages_menus_test.cpp: the page chooser, then the settings
// menus choosing meters for depth.
const char kPagesJourney[] =
    "wait 500\nidle\nshot lcd a1.png\n"
    "click PAGES\nidle\nshot lcd a2.png\n"
    "click DOWN\nidle\nshot lcd a3.png\n"
    "click PAGES\nidle\nshot lcd a4.png\n"
    "click LEFT\nidle\nshot lcd a5.png\n"
    "click PAGES\nidle\nshot lcd a6.png\n"
    "click PAGES\nidle\nshot lcd a7.png\n"
    "quit\n";
const char kMenusJourney[] =
    "wait 500\nidle\n"
    "click MENU\nidle\nshot lcd b01.png\n"
    "click DOWN\nidle\nshot lcd b02.png\n"
    "click ENTER\nidle\nshot lcd b03.png\n"
    "click DOWN\nclick DOWN\nidle\nshot lcd b04.png\n"
    "click ENTER\nidle\nshot lcd b05.png\n"
    "click DOWN\nclick DOWN\nclick DOWN\nclick DOWN\nidle\nshot lcd b06.png\n"
    "click ENTER\nidle\nshot lcd b07.png\n"
    "click DOWN\nclick DOWN\nidle\nshot lcd b08.png\n"
    "click ENTER\nidle\nshot lcd b09.png\n"
    "click MENU\nclick DOWN\nclick ENTER\nclick DOWN\nclick DOWN\nclick ENTER\nidle\nshot lcd b10.png\n"
    "quit\n";

// The script's virtual time in ms: its waits, and 100 ms for each click's hold. (The
// power-off after quit is not counted, which can only raise the ratio.)
double VirtualMs(const char* script) {
    std::istringstream lines(script);
    std::string word;
    double ms = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        in >> word;
        if (word == "wait") {
            double n = 0;
            in >> n;
            ms += n;
        } else if (word == "click") {
            ms += 100;
        }
    }
    return ms;
}

// Runs the script from a fresh folder on the virtual clock; its wall time in seconds, or
// a negative value when the emulator did not run and power off.
double RunJourney(const char* script) {
    const tTempFolder folder("ff-bench-journey-");
    const std::string exe = folder / "fishfinder";
    const std::string scriptPath = folder / "s.txt";
    if (symlink(ffbench::EmulatorPath().c_str(), exe.c_str()) != 0) return -1;
    FILE* f = std::fopen(scriptPath.c_str(), "w");
    if (!f) return -1;
    std::fputs(script, f);
    std::fclose(f);
    const char* argv[] = {exe.c_str(), "--headless", "--script", "s.txt", "--virtual-time", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.Path().c_str());
    pid_t pid = -1;
    const auto start = std::chrono::steady_clock::now();
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? wall : -1;
}

void BM_HeadlessJourney(benchmark::State& state) {
    const double virtualSeconds = (VirtualMs(kPagesJourney) + VirtualMs(kMenusJourney)) / 1000;
    double wallSum = 0;
    int runs = 0;
    for (auto _ : state) {
        const double pages = RunJourney(kPagesJourney);
        const double menus = RunJourney(kMenusJourney);
        if (pages < 0 || menus < 0) {
            state.SkipWithError("the emulator did not run the journey and power off");
            return;
        }
        wallSum += pages + menus;
        ++runs;
    }
    if (runs == 0) return;
    const double wall = wallSum / runs;
    state.counters["wall_s"] = wall;
    state.counters["virtual_s"] = virtualSeconds;
    ffbench::ReportRatio("headless_virtual_time", wall / virtualSeconds, "real_time");
}

} // namespace

BENCHMARK(BM_HeadlessJourney)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

FF_BENCHMARK_MAIN()
