// A key pressed on the skin (the mouse on the key, the front end's interrupt path) until
// the focused window's key operation runs, on a booted unit showing a page of test
// windows, against a condition-variable ping-pong between two host threads (one round
// trip): "ratio key_to_window <value> vs condvar_pingpong".
#include "ratio.h"
#include "tests/support/unit_harness.h"
#include "tests/support/unit_test_windows.h"
#include "windows/group_manager/group_manager_core.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

i64 NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void BM_KeyToWindow(benchmark::State& state) {
    tUnitHarness unit;
    if (!unit.Boot()) {
        state.SkipWithError("the unit did not boot");
        return;
    }
    tUnitTestWindowFactory factory;
    SetWindowFactory(&factory);
    bool stored = false;
    unit.RunOnTask([&] { stored = StoreUnitTestPage(); });
    unit.Post<tMsgGMOpenGroup>(kGroupManagerPackageId, kUnitTestGroup, 0u);
    tTestKeyOperations& seen = TestKeyOperations();
    if (!stored || !unit.Idle() || !GroupManager().Core() || !GroupManager().Core()->FocusedWindow()) {
        state.SkipWithError("no test page to press keys on");
    } else {
        for (auto _ : state) {
            const u32 before = seen.count.load(std::memory_order_acquire);
            const i64 pressed = NowNs();
            unit.Press(keycode::kEnter);
            // The GroupManager task takes the key and hands it to the window; the rest of
            // its work (the redraw) is not counted.
            if (!unit.Idle() || seen.count.load(std::memory_order_acquire) == before) {
                state.SkipWithError("the key did not reach the window");
                break;
            }
            state.SetIterationTime(double(seen.lastNs.load(std::memory_order_relaxed) - pressed) / 1e9);
            unit.Release(keycode::kEnter);
            unit.Idle();
        }
    }
    SetWindowFactory(nullptr);
    unit.ShutDown();
}

// One round trip: this thread hands the turn to the other and waits for it back.
void BM_CondvarPingPong(benchmark::State& state) {
    std::mutex lock;
    std::condition_variable changed;
    int turn = 0; // 0 this thread's, 1 the other's, 2 stop
    std::thread other([&] {
        std::unique_lock<std::mutex> g(lock);
        for (;;) {
            changed.wait(g, [&] { return turn != 0; });
            if (turn == 2) return;
            turn = 0;
            changed.notify_all();
        }
    });
    for (auto _ : state) {
        std::unique_lock<std::mutex> g(lock);
        turn = 1;
        changed.notify_all();
        changed.wait(g, [&] { return turn == 0; });
    }
    {
        std::lock_guard<std::mutex> g(lock);
        turn = 2;
    }
    changed.notify_all();
    other.join();
}

} // namespace

BENCHMARK(BM_KeyToWindow)->UseManualTime();
BENCHMARK(BM_CondvarPingPong)->UseRealTime();

FF_BENCHMARK_MAIN({"key_to_window", "BM_KeyToWindow", "BM_CondvarPingPong", "condvar_pingpong"})
