#include "kernel/timer.h"

#include "kernel/global_object.h"
#include "kernel/kernel_globals.h"

#include "kernel/clock.h"
#include "kernel/interrupt.h"
#include "kernel/mailbox_registry.h"
#include "kernel/port/host_thread.h"
#include "kernel/scheduler.h"
#include "kernel/scheduler_internal.h"
#include "kernel/virtual_clock.h"

#include <atomic>

namespace {

constinit std::atomic<tTimerHook> gComPoll{nullptr};
constinit std::atomic<tTimerHook> gTick20{nullptr};
constinit std::atomic<tTimerHook> gWaveClock{nullptr};
constinit std::atomic<tTimerHook> gTick50{nullptr};
constinit std::atomic<tTimerHook> gPing{nullptr};
constinit std::atomic<tTestsTickHook> gTestsTick{nullptr};

// Destroyed only by RunGlobalDestructors: a process that ends while the timer runs leaves
// with _exit and never joins it.
constinit tGlobal<tJoinableHostThread> gTimerThread{"system timer thread"};
inline tJoinableHostThread& TimerThread() { return *gTimerThread; }
constinit std::atomic<u32> gThreadPassTime{0};
constinit std::atomic<bool> gStop{false};
constinit tTimerSchedule gVirtualSchedule;

void Call(const std::atomic<tTimerHook>& hook) {
    if (tTimerHook h = hook.load(std::memory_order_acquire)) h();
}

bool HasPerPassWork() { return gTestsTick.load(std::memory_order_acquire) != nullptr; }

void RunPerPassWork() {
    if (tTestsTickHook h = gTestsTick.load(std::memory_order_acquire)) h(1170, 0);
}

void TimerThreadMain(void*) {
    tTimerSchedule schedule;
    tClock& clock = ActiveClock();
    schedule.Start(clock.NowMs());
    while (!gStop.load(std::memory_order_relaxed)) {
        u32 now = clock.NowMs();
        u32 sleep = schedule.NextPass(now);
        // A pass with no work due and no per-pass work would do nothing, so the thread
        // does not wake for it. (A switch owed meanwhile is made at the running task's
        // next preemption point, where this pass would have taken effect too.)
        while (!schedule.WorksDue() && !HasPerPassWork()) sleep = schedule.NextPass(now);
        if (sleep > 0) clock.SleepUntil(schedule.PassTime());
        gThreadPassTime.store(schedule.PassTime(), std::memory_order_relaxed);
        RunTimerPass(schedule);
    }
}

} // namespace

void SetComPollHook(tTimerHook hook) { gComPoll.store(hook); }
void SetTick20msHook(tTimerHook hook) { gTick20.store(hook); }
void SetWaveClockHook(tTimerHook hook) { gWaveClock.store(hook); }
void SetSonarTick50msHook(tTimerHook hook) { gTick50.store(hook); }
void SetFlashPingHook(tTimerHook hook) { gPing.store(hook); }
void SetTestsTickHook(tTestsTickHook hook) { gTestsTick.store(hook); }

void KernelTick() {
    MailboxTimeoutPass();
    SchedulerTick();
}

void tTimerSchedule::Start(u32 nowMs) {
    next_ = lastComPoll_ = lastKernelTick_ = lastTick20_ = lastTick50_ = lastPing_ = nowMs;
}

u32 tTimerSchedule::NextPass(u32 nowMs) {
    next_ += 5;
    i32 left = i32(next_ - nowMs);
    if (left >= 1) return u32(left);
    // Late: no sleep, so the missed passes catch up; over a second late they are
    // dropped instead of running in a burst.
    if (left < -1000) next_ = nowMs;
    return 0;
}

// The works' intervals in milliseconds; a pass runs those whose interval has passed.
constexpr u32 kComPollMs = 10;
constexpr u32 kKernelTickMs = 100;
constexpr u32 kTick20Ms = 20;
constexpr u32 kTick50Ms = 50;
constexpr u32 kPingMs = 1000;

bool tTimerSchedule::WorksDue() const {
    const u32 now = next_;
    return now - lastComPoll_ >= kComPollMs || now - lastKernelTick_ >= kKernelTickMs ||
           now - lastTick20_ >= kTick20Ms || now - lastTick50_ >= kTick50Ms || now - lastPing_ >= kPingMs;
}

void tTimerSchedule::RunDueWorks() {
    u32 now = next_;
    if (now - lastComPoll_ >= kComPollMs) {
        lastComPoll_ = now;
        Call(gComPoll);
    }
    if (now - lastKernelTick_ >= kKernelTickMs) {
        lastKernelTick_ = now;
        KernelTick();
    }
    if (now - lastTick20_ >= kTick20Ms) {
        lastTick20_ = now;
        Call(gTick20);
        Call(gWaveClock);
    }
    if (now - lastTick50_ >= kTick50Ms) {
        lastTick50_ = now;
        Call(gTick50);
    }
    if (now - lastPing_ >= kPingMs) {
        lastPing_ = now;
        Call(gPing);
    }
    RunPerPassWork();
}

void RunTimerPass(tTimerSchedule& schedule) {
    if (!schedule.WorksDue()) {
        // Only the per-pass work: it runs without the CPU, so a running task is not
        // stopped for it; an interrupt follows only when it readied a task that takes
        // over, and that interrupt's exit makes the switch.
        if (HasPerPassWork() && RunInterruptWorkWithoutCpu(RunPerPassWork)) {
            InterruptEnter();
            InterruptExit();
        }
        return;
    }
    InterruptEnter();
    schedule.RunDueWorks();
    InterruptExit();
}

bool StartTimerThread() {
    if (IsVirtualClockActive()) {
        gVirtualSchedule.Start(ClockMilliseconds());
        return true;
    }
    if (TimerThread().IsRunning()) return true;
    gStop.store(false);
    return TimerThread().Start("TimerThread", 0, TimerThreadMain, nullptr);
}

void StopTimerThread() {
    gStop.store(true);
    TimerThread().Join();
}

u32 TimerThreadPassTime() { return gThreadPassTime.load(std::memory_order_relaxed); }

tTimerSchedule& VirtualTimerSchedule() { return gVirtualSchedule; }

void TimerResetForTests() {
    StopTimerThread();
    SetComPollHook(nullptr);
    SetTick20msHook(nullptr);
    SetWaveClockHook(nullptr);
    SetSonarTick50msHook(nullptr);
    SetFlashPingHook(nullptr);
    SetTestsTickHook(nullptr);
    gVirtualSchedule = tTimerSchedule{};
}

void BuildTimerThread() { gTimerThread.Build(); }
