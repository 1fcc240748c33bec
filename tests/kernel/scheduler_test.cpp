// Scheduling scenarios on the virtual clock: time slices, pre-emption, delays,
// interrupts, priority raises.
#include "tests/support/kernel_fixture.h"

#include "kernel/cpu_token.h"
#include "kernel/mailbox.h"
#include "kernel/mailbox_registry.h"
#include "kernel/port/host_thread.h"

#include <atomic>
#include <thread>

using Lines = std::vector<std::string>;

namespace {

// Waits (host time) until `flag` is set by a task.
void AwaitFlag(const std::atomic<bool>& flag) {
    while (!flag.load()) std::this_thread::yield();
}

} // namespace

class Scheduler : public KernelFixture {};

TEST_F(Scheduler, EqualPrioritiesTakeTurnsEvery100ms) {
    std::atomic<bool> stop{false};
    std::atomic<bool> running{false};
    std::string last; // touched only by the running task
    auto body = [&](const char* me) {
        while (!stop.load()) {
            // Logs once per turn rather than once per pass, so each line marks a switch and the
            // time it took place.
            if (last != me) {
                Log("%s@%u", me, ClockMilliseconds());
                last = me;
                running.store(true);
            }
            // While the turn lasts, the loop asks for nothing else that could switch tasks, so the
            // change at a tick takes effect here.
            PreemptionPoint();
        }
    };
    tTask* a = Spawn(10, "A", [&] { body("A"); });
    tTask* b = Spawn(10, "B", [&] { body("B"); });
    // B is queued before A starts, so it is already waiting when A's first slice ends.
    MakeTaskReady(b);
    StartFirstTask(a);
    StartTimerThread();
    // Time must not move before A has logged, or its first line would not read A@0.
    AwaitFlag(running);
    // Ticks fall at 100, 200, 300 and 400, which makes four switches and five turns. The tasks
    // never go idle, so the clock is advanced while they are busy.
    AdvanceVirtualTimeWhileBusy(450);
    stop.store(true);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Logged(), (Lines{"A@0", "B@100", "A@200", "B@300", "A@400"}));
}

TEST_F(Scheduler, ReadyTaskPreemptsOnlyAStrictlyLowerOne) {
    struct Case {
        u8 other;
        Lines expected;
    };
    // Only priority 11 gets in at MakeTaskReady. An equal or lower task has to wait until A gives
    // up the CPU in TaskDelay.
    const Case cases[] = {
        {10, {"A before", "A after", "other runs", "A back"}},
        {11, {"A before", "other runs", "A after", "A back"}},
        {9, {"A before", "A after", "other runs", "A back"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.other));
        // The fixture has already set up once for this test. Tearing down first gives each case a
        // fresh kernel and log, and leaves one SetUp for the final TearDown.
        TearDown();
        SetUp();
        tTask* other = Spawn(c.other, "other", [&] { Log("other runs"); });
        tTask* a = Spawn(10, "A", [&] {
            Log("A before");
            MakeTaskReady(other);
            Log("A after");
            TaskDelay(100);
            Log("A back");
        });
        Start(a);
        ASSERT_TRUE(AdvanceVirtualTime(100));
        EXPECT_EQ(Logged(), c.expected);
    }
}

// The delay is divided by 100 and the remainder dropped: 250 ms is 2 ticks and wakes at 200, 999
// ms is 9 ticks and wakes at 900, and 99 ms is no tick at all.
TEST_F(Scheduler, TaskDelayCountsWholeTicks) {
    struct Case {
        u32 ms;
        u32 wakesAt;
    };
    // Delays start at time 0; scheduler ticks come at 100, 200, ...
    const Case cases[] = {{0, 0}, {50, 0}, {99, 0}, {100, 100}, {150, 100}, {250, 200}, {999, 900}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        TearDown();
        SetUp();
        // Starts at a time that no case expects, so a task that never woke fails the check.
        std::atomic<u32> woke{0xFFFFFFFF};
        tTask* equal = Spawn(10, "equal", [&] { Log("equal ran"); });
        tTask* t = Spawn(10, "T", [&] {
            // Equal priority does not pre-empt, so T always reaches its TaskDelay before the other
            // task can run.
            MakeTaskReady(equal);
            TaskDelay(c.ms);
            woke.store(ClockMilliseconds());
            Log("T woke");
        });
        Start(t);
        ASSERT_TRUE(AdvanceVirtualTime(1000));
        EXPECT_EQ(woke.load(), c.wakesAt);
        // A 0-tick delay does not put the task to sleep: the equal task waits its turn.
        if (c.wakesAt == 0) EXPECT_EQ(Logged(), (Lines{"T woke", "equal ran"}));
        else EXPECT_EQ(Logged(), (Lines{"equal ran", "T woke"}));
    }
}

TEST_F(Scheduler, PreemptedTaskResumesWhereItStopped) {
    std::atomic<bool> atHalf{false};
    std::atomic<bool> highRan{false};
    std::atomic<u32> seenProgress{0};
    // A plain variable is enough, because only one of the two tasks runs at a time.
    u32 progress = 0;
    tMailboxId highBox;
    std::atomic<bool> highReady{false};
    tTask* high = Spawn(20, "H", [&] {
        tMailbox box;
        highBox = box.Id();
        // Set after highBox, so the test thread can tell that the id it posts to is valid.
        highReady.store(true);
        tMessageRef<> m;
        box.Receive(kWaitForever, m);
        seenProgress.store(progress);
        highRan.store(true);
        // Keeps the task, and with it the mailbox on its stack, alive for the rest of the test.
        box.Receive(kWaitForever);
    });
    u64 sum = 0;
    tTask* low = Spawn(10, "L", [&] {
        for (u32 i = 0; i < 2000; ++i) {
            sum += i;
            progress = i;
            // L stays at step 1000 until H has run, so H reads exactly 1000 however late the test
            // thread posts its message.
            if (i == 1000) {
                atHalf.store(true);
                while (!highRan.load()) PreemptionPoint();
            }
            PreemptionPoint();
        }
        Log("L done");
    });
    MakeTaskReady(low);
    // H must run first to create its mailbox and wait on it. L gets the CPU only once H blocks.
    StartFirstTask(high);
    AwaitFlag(atHalf);
    ASSERT_TRUE(highReady.load());
    AsInterrupt([&] {
        tMessageRef<> m;
        NewMessage(m, 1u, u16(1));
        EXPECT_EQ(tMailboxRegistry::Post(highBox, m, 12000), 0);
    });
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(seenProgress.load(), 1000u);
    // The sum of 0 to 1999 is 1999000. Any other value would mean that a step was lost or repeated
    // across the switch.
    EXPECT_EQ(sum, u64(1999) * 2000 / 2);
    EXPECT_EQ(Logged(), (Lines{"L done"}));
}

TEST_F(Scheduler, NestedInterruptSwitchesOnlyAtTheOuterExit) {
    std::atomic<bool> stop{false};
    std::atomic<bool> lowRunning{false};
    tTask* high = Spawn(20, "H", [&] { Log("H runs"); });
    tTask* low = Spawn(10, "L", [&] {
        lowRunning.store(true);
        while (!stop.load()) PreemptionPoint();
        Log("L ends");
    });
    StartFirstTask(low);
    AwaitFlag(lowRunning);

    // The test thread plays the interrupt and goes two levels deep while L is looping.
    InterruptEnter();
    InterruptEnter();
    EXPECT_TRUE(IsInInterrupt());
    // H is above L, yet it can only be queued here; the switch has to wait until the last level is
    // left.
    MakeTaskReady(high);
    InterruptExit();
    EXPECT_EQ(CurrentTask(), low) << "switched at the inner exit";
    EXPECT_EQ(high->state, tTaskState::Ready);
    stop.store(true); // L ends only after H, which runs first at the outer exit
    InterruptExit();
    EXPECT_FALSE(IsInInterrupt());
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Logged(), (Lines{"H runs", "L ends"}));
}

TEST_F(Scheduler, InterruptPendingUnderTheKernelLockIsServedAtTheUnlock) {
    std::atomic<bool> holding{false};
    tTask* t = Spawn(10, "T", [&] {
        KernelLock();
        // Set only after the lock is held, so the interrupt thread cannot get in before T has it.
        holding.store(true);
        while (!CpuInterruptPending()) std::this_thread::yield();
        // Reached only once an interrupt is waiting. Had the lock not held it off, "irq" would be
        // logged before this line.
        Log("T unlocking");
        // The waiting interrupt is served inside this call, before T goes on.
        KernelUnlock();
        Log("T after unlock");
    });
    StartFirstTask(t);
    // Needs a thread of its own, since InterruptEnter blocks until T gives up the lock.
    std::thread irq([&] {
        AwaitFlag(holding);
        InterruptEnter();
        Log("irq");
        InterruptExit();
    });
    irq.join();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Logged(), (Lines{"T unlocking", "irq", "T after unlock"}));
}

TEST_F(Scheduler, HostWaitFreesTheCpuButKeepsTheTaskCurrent) {
    std::atomic<bool> inWait{false};
    std::atomic<bool> release{false};
    tTask* low = Spawn(5, "L", [&] { Log("L runs"); });
    tTask* t = Spawn(10, "T", [&] {
        // L is below T and stays queued. It must not start during the wait either, although the
        // CPU is free then.
        MakeTaskReady(low);
        EXPECT_TRUE(HostWait([&] {
            inWait.store(true);
            AwaitFlag(release);
        }));
        Log("T back");
    });
    StartFirstTask(t);
    AwaitFlag(inWait);
    AsInterrupt([&] { Log("irq while away"); }); // the CPU is free: no waiting
    // T is still the current task while it waits on the host, which is why L does not run until T
    // has ended.
    EXPECT_EQ(CurrentTask(), t);
    release.store(true);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Logged(), (Lines{"irq while away", "T back", "L runs"}));
}

TEST_F(Scheduler, EndingARaiseReschedulesAgainstTheReadyQueue) {
    tTask* middle = Spawn(20, "M", [&] { Log("M runs"); });
    tTask* low = Spawn(10, "L", [&] {
        RaisePriorityTemporarily(30, 0xFFFFFFFF);
        // M's 20 is below the raised 30, so it only joins the ready queue.
        MakeTaskReady(middle);
        Log("L raised");
        // L drops back to 10 and M, now above it, runs before this call returns.
        EndTemporaryPriority();
        Log("L lowered");
    });
    Start(low);
    EXPECT_EQ(Logged(), (Lines{"L raised", "M runs", "L lowered"}));
}

TEST_F(Scheduler, TimedRaiseEndsAtTheTickThatLeavesTheCountdownNegative) {
    std::atomic<bool> stop{false};
    tTask* middle = Spawn(20, "M", [&] { Log("M@%u", ClockMilliseconds()); });
    tTask* low = Spawn(10, "L", [&] {
        RaisePriorityTemporarily(30, 250); // countdown 151: 51 after one tick, -49 after two
        MakeTaskReady(middle);
        while (!stop.load()) PreemptionPoint();
    });
    StartFirstTask(low);
    StartTimerThread();
    // Passes the ticks at 100, 200 and 300. The raise ends at 200, so M gets in then, although L
    // never blocks.
    AdvanceVirtualTimeWhileBusy(300);
    EXPECT_EQ(RaisedTaskCount(), 0u);
    stop.store(true);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Logged(), (Lines{"M@200"}));
}

TEST_F(Scheduler, RaisedTasksListKeepsOnlyTimedRaisesOfLiveTasks) {
    std::atomic<u32> countAfterEndless{99};
    std::atomic<u8> priorityLater{0};
    tTask* t = Spawn(10, "T", [&] {
        // Would end long before the delay below is over, if the next raise did not replace it.
        RaisePriorityTemporarily(30, 500);
        // The second raise also takes the task off the list of timed raises, so the count read
        // next is 0.
        RaisePriorityTemporarily(31, 0xFFFFFFFF); // endless: must not end at a tick
        countAfterEndless.store(RaisedTaskCount());
        // Sleeps well past the 500 ms of the first raise. Priority 31 afterwards shows that no
        // tick ended the endless one.
        TaskDelay(1000);
        priorityLater.store(ThisThreadTask()->priority);
        // Far from over when the task ends just after it, so ending the task has to take it off
        // the list.
        RaisePriorityTemporarily(40, 5000);
    });
    Start(t);
    ASSERT_TRUE(AdvanceVirtualTime(1200));
    EXPECT_EQ(countAfterEndless.load(), 0u);
    EXPECT_EQ(priorityLater.load(), 31);
    EXPECT_EQ(t->state, tTaskState::Ended);
    EXPECT_EQ(RaisedTaskCount(), 0u) << "an ended task stays in the raised list";
}

TEST_F(Scheduler, TaskWithoutHostThreadIsNeverMadeReady) {
    // Must come before Spawn, as it makes the next start of a host thread fail, here the one for
    // T.
    FailNextHostThreadStartForTests();
    tTask* t = Spawn(10, "T", [&] { Log("T ran"); });
    EXPECT_FALSE(t->hasThread);
    // T's 10 is above A's 5, so if T did become ready it would log before "A done".
    tTask* a = Spawn(5, "A", [&] { MakeTaskReady(t); Log("A done"); });
    Start(a);
    EXPECT_EQ(t->state, tTaskState::Created);
    EXPECT_EQ(Logged(), (Lines{"A done"}));
}

TEST_F(Scheduler, MakeTaskReadyInsideAnInterruptOnlyQueues) {
    std::atomic<bool> stop{false};
    std::atomic<bool> lowRunning{false};
    tTask* high = Spawn(20, "H", [&] { Log("H runs"); });
    tTask* low = Spawn(10, "L", [&] {
        lowRunning.store(true);
        while (!stop.load()) PreemptionPoint();
    });
    StartFirstTask(low);
    AwaitFlag(lowRunning);
    InterruptEnter();
    MakeTaskReady(high);
    EXPECT_EQ(CurrentTask(), low);
    EXPECT_TRUE(Logged().empty());
    // Set before the exit because L would otherwise loop for ever and RunUntilIdle could not
    // succeed.
    stop.store(true);
    // The queued H gets the CPU from here on, ahead of L.
    InterruptExit();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Logged(), (Lines{"H runs"}));
}

TEST_F(Scheduler, BlockingCallsInsideInterruptsAreRefused) {
    // With aborting left on, the first refused call would end the test program.
    SetAbortOnKernelMisuse(false);
    // Leaves a live task asleep; its delay never runs out, because this test does not advance the
    // clock.
    tTask* t = Spawn(10, "T", [&] { TaskDelay(100000); });
    Start(t);
    tMailbox box;
    AsInterrupt([&] {
        TaskDelay(500); // returns at once
        // Returns as if the time had run out, without waiting. HostWait below reports its refusal
        // with false.
        EXPECT_EQ(box.Receive(1000), kNoMailInTime);
        EXPECT_FALSE(HostWait([] {}));
    });
    EXPECT_GE(TraceCount("Kernel misuse"), 3u);
}

TEST_F(Scheduler, TaskThatEntersAnInterruptSwitchesAtItsExit) {
    tTask* high = Spawn(20, "H", [&] { Log("H runs"); });
    tTask* low = Spawn(10, "L", [&] {
        // Here the task itself enters the interrupt, not another thread, so the switch has to
        // happen on its own way out.
        InterruptEnter();
        MakeTaskReady(high);
        Log("L inside");
        // H runs inside this call, and L continues after it once H has ended.
        InterruptExit();
        Log("L after");
    });
    Start(low);
    EXPECT_EQ(Logged(), (Lines{"L inside", "H runs", "L after"}));
}

TEST_F(Scheduler, SwitchOwedUnderAFurtherLockLevelHappensAtTheUnlock) {
    tMailboxId highBox;
    tTask* high = Spawn(20, "H", [&] {
        tMailbox box;
        highBox = box.Id();
        tMessageRef<> m;
        box.Receive(kWaitForever, m);
        Log("H got mail");
    });
    tTask* low = Spawn(10, "L", [&] {
        KernelLock();
        tMessageRef<> m;
        NewMessage(m, 1u, u16(1));
        tMailboxRegistry::Post(highBox, m, 12000); // cannot switch: the lock is held twice
        Log("L still holds the lock");
        // The switch owed since Post happens here, when the last lock level goes.
        KernelUnlock();
        Log("L after unlock");
    });
    MakeTaskReady(low);
    // H starts first so that highBox is filled in before L posts to it.
    Start(high);
    EXPECT_EQ(Logged(), (Lines{"L still holds the lock", "H got mail", "L after unlock"}));
}

TEST_F(Scheduler, TaskEnteringAnInterruptUnderItsLockKeepsTheLock) {
    tTask* high = Spawn(20, "H", [&] { Log("H runs"); });
    tTask* low = Spawn(10, "L", [&] {
        KernelLock();
        // Entered with L's own lock level still held; that level must survive the interrupt.
        InterruptEnter();
        MakeTaskReady(high);
        // Leaves the interrupt but cannot switch to H yet, because L's lock is still in force. The
        // nesting of 1 logged next proves it.
        InterruptExit();
        Log("L holds %d", KernelLockNesting());
        // Gives up the last level, so H runs before "L after" is logged.
        KernelUnlock();
        Log("L after");
    });
    Start(low);
    EXPECT_EQ(Logged(), (Lines{"L holds 1", "H runs", "L after"}));
}
