// The timer's pass schedule, its works and the CPU-time statistics.
#include "tests/support/kernel_fixture.h"

#include "kernel/cpu_stats.h"
#include "kernel/idle.h"
#include "kernel/mailbox.h"
#include "kernel/mailbox_registry.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::atomic<int> gComPolls{0};
std::atomic<int> gTick20{0};
std::atomic<int> gTick50{0};
std::atomic<int> gPings{0};
std::atomic<int> gTestsTicks{0};
std::atomic<u32> gTestsValue{0};

void CountComPoll() { ++gComPolls; }
void CountTick20() { ++gTick20; }
void CountTick50() { ++gTick50; }
void CountPing() { ++gPings; }
void CountTestsTick(u32 value, u32 mode) {
    ++gTestsTicks;
    gTestsValue.store(value * 10 + mode);
}

void ResetCounts() {
    gComPolls = gTick20 = gTick50 = gPings = gTestsTicks = 0;
}

// Runs the timer loop's arithmetic with passes that take no time, at a clock stuck at
// `now`: how many passes run before the loop would sleep again.
int PassesBeforeSleep(tTimerSchedule& s, u32 now) {
    int passes = 0;
    while (s.NextPass(now) == 0) {
        ++passes;
        if (passes > 100000) break;
    }
    return passes;
}

} // namespace

class Timer : public KernelFixture {
protected:
    void SetUp() override {
        KernelFixture::SetUp();
        ResetCounts();
        SetComPollHook(CountComPoll);
        SetTick20msHook(CountTick20);
        SetSonarTick50msHook(CountTick50);
        SetFlashPingHook(CountPing);
        SetTestsTickHook(CountTestsTick);
    }
};

TEST_F(Timer, EachWorkRunsAtItsOwnPeriod) {
    tTask* t = Spawn(10, "T", [] { TaskDelay(100000); });
    Start(t);
    ASSERT_TRUE(AdvanceVirtualTime(2000));
    EXPECT_EQ(gTestsTicks.load(), 400);
    EXPECT_EQ(gTestsValue.load(), 11700u);
    EXPECT_EQ(gComPolls.load(), 200);
    EXPECT_EQ(gTick20.load(), 100);
    EXPECT_EQ(gTick50.load(), 40);
    EXPECT_EQ(gPings.load(), 2);
}

TEST_F(Timer, LatenessCatchesUpButAStopOverASecondIsDropped) {
    struct Case {
        u32 stoppedMs;
        int passesInARow;
    };
    // Passes due by `now` run back to back; after more than a second late they are
    // dropped and the schedule starts again from now.
    const Case cases[] = {{0, 0}, {20, 4}, {900, 180}, {1005, 201}, {1010, 1}, {2000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stoppedMs);
        tTimerSchedule s;
        s.Start(1000);
        u32 now = 1000 + c.stoppedMs;
        EXPECT_EQ(PassesBeforeSleep(s, now), c.passesInARow);
        EXPECT_LE(s.PassTime() - now, 5u);
    }
}

TEST_F(Timer, AfterAStopEachWorkRunsOnceNotInABurst) {
    tTimerSchedule s;
    s.Start(0);
    s.NextPass(0);
    KernelLock(); // the works expect to run inside an interrupt with the lock held
    s.RunDueWorks();
    // Stopped for two seconds: the schedule resyncs and the next pass runs each work
    // once, timed from its own last run.
    EXPECT_EQ(s.NextPass(2005), 0u);
    ResetCounts();
    s.RunDueWorks();
    KernelUnlock();
    EXPECT_EQ(gComPolls.load(), 1);
    EXPECT_EQ(gTick20.load(), 1);
    EXPECT_EQ(gTick50.load(), 1);
    EXPECT_EQ(gPings.load(), 1);
    EXPECT_EQ(gTestsTicks.load(), 1);
}

// Waits up to 10 s of host time for `flag`.
bool AwaitWithBound(const std::atomic<bool>& flag) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!flag.load()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::yield();
    }
    return true;
}

// A schedule at its first pass (5 ms): nothing but the every-pass work is due.
tTimerSchedule QuietPassSchedule() {
    tTimerSchedule s;
    s.Start(0);
    s.NextPass(0);
    return s;
}

std::atomic<bool> gTickSawInterrupt{false};
std::atomic<bool> gTickHeldLock{false};
void NoteTestsTick(u32, u32) {
    gTickSawInterrupt.store(IsInInterrupt());
    gTickHeldLock.store(KernelLockHeldByMe());
    ++gTestsTicks;
}

// A pass with only the every-pass work runs it as interrupt code on the timer's thread
// without waiting for the CPU: a task that holds the CPU and reaches no preemption point
// is not waited for.
TEST_F(Timer, APassWithOnlyTheEveryPassWorkDoesNotWaitForTheRunningTask) {
    SetTestsTickHook(NoteTestsTick);
    // Outside the test's frame: the task reads them until it has seen the release.
    static std::atomic<bool> spinning;
    static std::atomic<bool> release;
    static std::atomic<bool> left;
    spinning = release = left = false;
    tTask* t = Spawn(10, "Busy", [] {
        spinning.store(true);
        while (!release.load()) {
        }
        left.store(true);
    });
    StartFirstTask(t);
    StartTimerThread();
    ASSERT_TRUE(AwaitWithBound(spinning));
    tTimerSchedule s = QuietPassSchedule();
    EXPECT_FALSE(s.WorksDue());
    std::atomic<bool> passDone{false};
    std::thread pass([&] {
        RunTimerPass(s);
        passDone.store(true);
    });
    const bool doneWhileBusy = AwaitWithBound(passDone);
    EXPECT_EQ(CurrentTask(), t);
    release.store(true);
    pass.join();
    EXPECT_TRUE(AwaitWithBound(left));
    EXPECT_TRUE(doneWhileBusy) << "the pass waited for the running task";
    EXPECT_EQ(gTestsTicks.load(), 1);
    EXPECT_TRUE(gTickSawInterrupt.load());
    EXPECT_TRUE(gTickHeldLock.load());
}

tMailboxId gWakeBox;
void PostWake(u32, u32) {
    tMessageRef<> m;
    if (NewMessage(m, 1u, u16(1))) tMailboxRegistry::Post(gWakeBox, m, 0);
}

// When the every-pass work readies a task of higher priority, that task takes over at
// the pass, as it would at the exit of a full timer interrupt.
TEST_F(Timer, ATaskTheEveryPassWorkReadiesTakesOverAtThePass) {
    std::atomic<bool> waiting{false};
    std::atomic<bool> highRan{false};
    std::atomic<bool> lowRunning{false};
    tTask* high = Spawn(20, "H", [&] {
        tMailbox box;
        gWakeBox = box.Id();
        waiting.store(true);
        box.Receive(kWaitForever);
        highRan.store(true);
        Log("H woke");
        box.Receive(kWaitForever);
    });
    tTask* low = Spawn(10, "L", [&] {
        lowRunning.store(true);
        while (!highRan.load()) PreemptionPoint();
        Log("L saw H");
    });
    MakeTaskReady(low);
    StartFirstTask(high);
    StartTimerThread();
    ASSERT_TRUE(AwaitWithBound(waiting));
    ASSERT_TRUE(AwaitWithBound(lowRunning));
    SetTestsTickHook(PostWake);
    tTimerSchedule s = QuietPassSchedule();
    RunTimerPass(s);
    SetTestsTickHook(nullptr);
    ASSERT_TRUE(AwaitWithBound(highRan));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Logged(), (std::vector<std::string>{"H woke", "L saw H"}));
}

TEST(CpuStatistics, AccountsPublishesAndIgnoresTaskNumbersPastTheTable) {
    tCpuStatistics stats;
    stats.Restart(0);
    stats.Account(3, 4);     // 4 ms -> 4000
    stats.Account(3, 4);     // 0 ms: the window counter stays non-zero
    stats.Account(2, 14);    // 10 ms -> 10000 - 5000
    stats.Account(30, 20);   // past the table: only counted as a switch
    stats.Account(24, 21);
    EXPECT_EQ(stats.total[3], 4000u);
    EXPECT_EQ(stats.total[2], 5000u);
    EXPECT_EQ(stats.total[24], 1000u);
    EXPECT_EQ(stats.switchesInWindow, 5u);
    stats.Account(0, 1000);  // the window is over: published
    EXPECT_EQ(stats.published[3], 4000u);
    EXPECT_EQ(stats.published[1], 6u) << "slot 1 holds the switch count";
    EXPECT_EQ(stats.window[3], 0u);
    EXPECT_EQ(stats.switchesInWindow, 0u);
    stats.Account(5, 1000);
    EXPECT_EQ(stats.window[5], 1u) << "a measured window counter is never 0";
}

TEST_F(Timer, CpuMeasurementFollowsTheRunningTask) {
    SetCpuMeasurement(true);
    tTask* busy = Spawn(10, "B", [] {
        for (int i = 0; i < 20; ++i) TaskDelay(100);
    });
    Start(busy);
    ASSERT_TRUE(AdvanceVirtualTime(2100));
    u32 published[kCpuStatSlots];
    GetCpuStatistics(published);
    EXPECT_GT(published[1], 0u) << "switches were counted";
    SetCpuMeasurement(false);
}

class Idle : public KernelFixture {};

TEST_F(Idle, WaitForIdleReturnsOnlyAfterABusyHigherTaskBlocks) {
    tTask* idle = new tTask(kIdlePriority, IdleTask, nullptr, kIdleStackBytes, "Idle");
    tTask* busy = Spawn(50, "busy", [&] {
        while (ClockMilliseconds() < 300) PreemptionPoint();
        Log("busy done at %u", ClockMilliseconds());
        TaskDelay(100000);
    });
    tTask* waiter = Spawn(20, "W", [&] {
        MakeTaskReady(idle);
        // Above busy for a moment, so that busy is ready (not yet running) when W waits.
        RaisePriorityTemporarily(60, 0xFFFFFFFF);
        MakeTaskReady(busy);
        WaitForIdle();
        Log("idle at %u", ClockMilliseconds());
    });
    StartFirstTask(waiter);
    StartTimerThread();
    AdvanceVirtualTimeWhileBusy(300);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Logged(), (std::vector<std::string>{"busy done at 300", "idle at 300"}));
    EXPECT_TRUE(TakeIdleReached());
    EXPECT_FALSE(TakeIdleReached());
}

TEST(KernelProcess, ExitsWhileTasksAndTheTimerRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            KernelResetForTests();
            tTask* idle = new tTask(kIdlePriority, IdleTask, nullptr, kIdleStackBytes, "Idle");
            StartFirstTask(idle);
            StartTimerThread();
            ClockSleepMs(50);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
