// One frame of the flasher after a sonar column, against the 50 ms a column may take:
// "ratio flasher_frame <value> vs budget_50ms".
//
// The whole unit runs the built-in scene on the virtual clock with a full-screen flasher
// open. Between frames the unit takes a column (not timed); a frame is the flasher's
// redraw under its owner lock (the latest column resampled, coloured and painted, the dial
// and read-out drawn) and the canvas's flush to the screen, timed on the probe task.
#include "ratio.h"
#include "sonarui/flasher/flasher_window.h"
#include "tests/support/unit_harness.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"

#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr double kBudgetSeconds = 0.050;
constexpr u32 kColumnMs = 50;

void BM_FlasherFrame(benchmark::State& state) {
    tUnitHarness unit;
    tHarnessOptions options;
    options.seeded = true;
    options.seed = 1;
    if (!unit.Boot(options) || unit.OpenWindow(0, kFlasherType) != kHarnessWindowOpened || !unit.RunFor(1000)) {
        state.SkipWithError("the unit did not boot or open the flasher");
        return;
    }
    tWindow* window = GroupManager().Core()->FocusedWindow();
    if (!window || window->Identity().type != kFlasherType) {
        state.SkipWithError("the flasher has not the focus");
        return;
    }
    double seconds = 0;
    int frames = 0;
    for (auto _ : state) {
        unit.RunFor(kColumnMs);
        unit.RunOnTask([&] {
            tOwnerLockGuard lock(window->OwnerLock());
            const auto begin = std::chrono::steady_clock::now();
            window->Redraw();
            window->Stream()->Flush();
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        });
        ++frames;
    }
    if (frames > 0) {
        std::vector<std::string>& lines = ffbench::ExtraRatioLines();
        std::erase_if(lines, [](const std::string& l) { return l.starts_with("ratio flasher_frame "); });
        ffbench::ReportRatio("flasher_frame", seconds / frames / kBudgetSeconds, "budget_50ms");
    }
    unit.ShutDown();
}
BENCHMARK(BM_FlasherFrame)->Iterations(100)->Unit(benchmark::kMillisecond);

} // namespace

FF_BENCHMARK_MAIN()
