// A post-and-receive round trip between two kernel tasks against a condition-variable
// ping-pong between two host threads. Each iteration runs a batch of round trips that
// the benchmark thread starts and waits for the same way in both.
#include "ratio.h"

#include "kernel/idle.h"
#include "kernel/interrupt.h"
#include "kernel/kernel_lock.h"
#include "kernel/mailbox.h"
#include "kernel/mailbox_registry.h"
#include "kernel/scheduler.h"
#include "kernel/task.h"
#include "kernel/timer.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Times batches of 1000 round trips, first with a message passed between two kernel tasks, then
// with a turn passed between two host threads. In both, the benchmark thread starts a batch and
// sleeps on a tBatchSignal until the batch side calls Finish. The kernel is started once and its
// tasks loop forever, while the host threads are made and joined within each run.
constexpr int kBatch = 1000;

// The benchmark thread's handshake with the side that runs a batch.
struct tBatchSignal {
    std::mutex lock;
    std::condition_variable cv;
    bool start = false;
    bool done = false;

    void Start() {
        std::lock_guard<std::mutex> g(lock);
        start = true;
        // Cleared in the same locked step that sets start, so WaitDone cannot take the previous
        // batch's end for this one's.
        done = false;
        cv.notify_all();
    }
    void WaitStart() {
        std::unique_lock<std::mutex> g(lock);
        // The flag, not the notification, carries the event, so a Start that came before the wait
        // is not lost.
        cv.wait(g, [&] { return start; });
        // Consumed here, so one Start releases one batch.
        start = false;
    }
    void Finish() {
        std::lock_guard<std::mutex> g(lock);
        done = true;
        cv.notify_all();
    }
    void WaitDone() {
        std::unique_lock<std::mutex> g(lock);
        cv.wait(g, [&] { return done; });
    }
};

// --- kernel tasks -----------------------------------------------------------------

tBatchSignal gKernelSignal;
// Raised after gPingBox is filled, so a thread that sees true also sees the mailbox id.
std::atomic<bool> gPingReady{false};
tMailboxId gPingBox;
tMailboxId gPongBox;

void Pong() {
    tMailbox box;
    gPongBox = box.Id();
    for (;;) {
        tMessageRef<> m;
        if (box.Receive(kWaitForever, m) == kKernelDone) tMailboxRegistry::Post(gPingBox, m, 12000);
    }
}

void Ping() {
    tMailbox box;
    gPingBox = box.Id();
    tMessageRef<> ball;
    // One message serves for all trips, which keeps its allocation out of the measured batches.
    NewMessage(ball, 1u, u16(1));
    gPingReady.store(true);
    for (;;) {
        // The benchmark thread wakes us with a message of its own.
        tMessageRef<> go;
        // The same mailbox takes both the wake-up and the returning ball. They do not mix, because
        // the next wake-up is posted only after Finish, when each ball of the batch has come back.
        box.Receive(kWaitForever, go);
        for (int i = 0; i < kBatch; ++i) {
            tMailboxRegistry::Post(gPongBox, ball, 12000);
            tMessageRef<> back;
            box.Receive(kWaitForever, back);
        }
        gKernelSignal.Finish();
    }
}

void StartKernelOnce() {
    // The library may enter a benchmark function several times while it looks for an iteration
    // count, but the kernel must be started once.
    static bool started = false;
    if (started) return;
    started = true;
    SetKernelRunning();
    tTask* idle = new tTask(kIdlePriority, IdleTask, nullptr, kIdleStackBytes, "Idle");
    tTask* pong = new tTask(30, Pong, nullptr, 4096, "Pong");
    tTask* ping = new tTask(20, Ping, nullptr, 4096, "Ping");
    MakeTaskReady(ping);
    MakeTaskReady(idle);
    StartFirstTask(pong);
    StartTimerThread();
    while (!gPingReady.load()) std::this_thread::yield();
}

void BM_KernelRoundTrip(benchmark::State& state) {
    StartKernelOnce();
    for (auto _ : state) {
        // Must come before the post: cleared later, it could wipe out the Finish of a quick batch
        // and leave WaitDone asleep.
        gKernelSignal.done = false;
        // This is a host thread and not a kernel task, so it posts as an interrupt would.
        InterruptEnter();
        tMessageRef<> go;
        NewMessage(go, 1u, u16(2));
        tMailboxRegistry::Post(gPingBox, go, 12000);
        InterruptExit();
        gKernelSignal.WaitDone();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
// The trips run on other threads, whose work this thread's CPU time would miss.
BENCHMARK(BM_KernelRoundTrip)->UseRealTime();

// --- host threads -------------------------------------------------------------------

// One condition variable per side, each woken with notify_one: the plain fast way.
struct tPingPong {
    std::mutex lock;
    std::condition_variable pingCv;
    std::condition_variable pongCv;
    int turn = 0; // 0: ping's move, 1: pong's move
    bool quit = false;
};

void BM_CondVarPingPong(benchmark::State& state) {
    tPingPong pp;
    tBatchSignal signal;
    std::thread pong([&] {
        std::unique_lock<std::mutex> g(pp.lock);
        for (;;) {
            pp.pongCv.wait(g, [&] { return pp.turn == 1 || pp.quit; });
            if (pp.quit) return;
            // The lock is still held here, so ping goes on only once pong is back in its wait.
            pp.turn = 0;
            pp.pingCv.notify_one();
        }
    });
    std::atomic<bool> stop{false};
    std::thread ping([&] {
        for (;;) {
            signal.WaitStart();
            if (stop.load()) return;
            for (int i = 0; i < kBatch; ++i) {
                // Held from the change of turn until the wait releases it, so pong's answer cannot
                // slip in between.
                std::unique_lock<std::mutex> g(pp.lock);
                pp.turn = 1;
                pp.pongCv.notify_one();
                pp.pingCv.wait(g, [&] { return pp.turn == 0; });
            }
            signal.Finish();
        }
    });
    for (auto _ : state) {
        signal.Start();
        signal.WaitDone();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    // Ping is parked in WaitStart, so stop must be set before Start wakes it; it then returns
    // without running a batch. Pong is told to quit only after ping has been joined, since a
    // running ping needs its answers.
    stop.store(true);
    signal.Start();
    ping.join();
    {
        std::lock_guard<std::mutex> g(pp.lock);
        pp.quit = true;
        pp.pongCv.notify_one();
    }
    pong.join();
}
BENCHMARK(BM_CondVarPingPong)->UseRealTime();

} // namespace

// UseRealTime appends "/real_time" to the reported names, so the pair has to carry it too.
FF_BENCHMARK_MAIN({"kernel_roundtrip", "BM_KernelRoundTrip/real_time", "BM_CondVarPingPong/real_time",
                   "condvar_pingpong"})
