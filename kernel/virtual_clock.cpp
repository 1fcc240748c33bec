#include "kernel/virtual_clock.h"

#include "kernel/global_object.h"
#include "kernel/kernel_globals.h"

#include "kernel/clock.h"
#include "kernel/cpu_token.h"
#include "kernel/interrupt.h"
#include "kernel/task.h"
#include "kernel/timer.h"
#include "kernel/trace.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

constexpr u32 kIdleTimeoutMs = 20000;

struct tSleeper {
    u32 deadline = 0;
    tTask* task = nullptr;
    bool woken = false;
    std::condition_variable cv;
    tSleeper* next = nullptr;
};

class tVirtualClock final : public tClock {
public:
    u32 NowMs() override { return now_.load(std::memory_order_acquire); }

    void SleepUntil(u32 deadline) override {
        std::unique_lock<std::mutex> g(lock_);
        if (ClockReached(now_.load(), deadline)) return;
        tSleeper me;
        me.deadline = deadline;
        me.task = ThisThreadTask();
        me.next = sleepers_;
        sleepers_ = &me;
        // The task counts as idle only once it is really asleep here.
        if (me.task) CpuSetClockSleeping(me.task, true);
        me.cv.wait(g, [&] { return me.woken; });
        for (tSleeper** p = &sleepers_; *p; p = &(*p)->next) {
            if (*p == &me) {
                *p = me.next;
                break;
            }
        }
    }

    // Moves time on and wakes the sleepers that are due. Their tasks stop counting as
    // idle before this returns, so the driver's next idle wait waits for them.
    void Advance(u32 ms) {
        std::lock_guard<std::mutex> g(lock_);
        u32 now = now_.load() + ms;
        now_.store(now, std::memory_order_release);
        for (tSleeper* s = sleepers_; s; s = s->next) {
            if (!s->woken && ClockReached(now, s->deadline)) Wake(s);
        }
    }

    void Reset() {
        std::lock_guard<std::mutex> g(lock_);
        for (tSleeper* s = sleepers_; s; s = s->next)
            if (!s->woken) Wake(s);
        now_.store(0);
    }

private:
    void Wake(tSleeper* s) {
        s->woken = true;
        if (s->task) CpuSetClockSleeping(s->task, false);
        s->cv.notify_one();
    }

    std::mutex lock_;
    std::atomic<u32> now_{0};
    tSleeper* sleepers_ = nullptr;
};

constinit tGlobal<tVirtualClock> gVirtual{"virtual clock"};
inline tVirtualClock& Virtual() { return *gVirtual; }

constinit std::atomic<bool> gActive{false};

void OnePass(bool waitForIdle, bool* ok) {
    if (!CpuStarted()) { // no timer passes before the kernel runs
        Virtual().Advance(5);
        return;
    }
    tTimerSchedule& schedule = VirtualTimerSchedule();
    if (!waitForIdle) {
        // Busy tasks: time moves only while the pass holds the CPU, so a task always
        // sees the time of the pass that let it run.
        InterruptEnter();
        Virtual().Advance(5);
        schedule.SetPassTime(Virtual().NowMs());
        schedule.RunDueWorks();
        InterruptExit();
        return;
    }
    if (!RunUntilIdle()) *ok = false;
    Virtual().Advance(5);
    if (!RunUntilIdle()) *ok = false;
    schedule.SetPassTime(Virtual().NowMs());
    RunTimerPass(schedule);
}

} // namespace

void UseVirtualClock() {
    Virtual().Reset();
    SetActiveClock(&Virtual());
    gActive.store(true);
}

bool IsVirtualClockActive() { return gActive.load(); }

bool RunUntilIdle() {
    if (!CpuStarted()) return true;
    if (CpuWaitQuiescent(kIdleTimeoutMs)) return true;
    DbgPrintf("Virtual clock: the system did not become idle");
    return false;
}

bool AdvanceVirtualTime(u32 ms) {
    bool ok = true;
    // A system that does not become idle stops the advance: no point in waiting again
    // before every remaining pass.
    for (u32 done = 0; ok && done + 5 <= ms; done += 5) OnePass(true, &ok);
    return ok && RunUntilIdle();
}

void AdvanceVirtualTimeWhileBusy(u32 ms) {
    bool ok = true;
    for (u32 done = 0; done + 5 <= ms; done += 5) OnePass(false, &ok);
}

void VirtualClockResetForTests() {
    gActive.store(false);
    SetActiveClock(nullptr);
    Virtual().Reset();
}

void BuildVirtualClock() { gVirtual.Build(); }
