// tMutex and tEventFlags scenarios.
#include "tests/support/kernel_fixture.h"

#include "kernel/event_flags.h"
#include "kernel/mutex.h"

#include <atomic>

using Lines = std::vector<std::string>;

class Mutexes : public KernelFixture {};

TEST_F(Mutexes, OwnerInheritsTheWaitersPriorityAndDropsBackAtUnlock) {
    tMutex m;
    tTask* middle = Spawn(15, "M", [&] { Log("M runs"); });
    tTask* high = Spawn(20, "H", [&] {
        Log("H wants");
        m.Lock();
        Log("H got");
        m.Unlock();
    });
    tTask* low = Spawn(10, "L", [&] {
        m.Lock();
        Log("L locked");
        MakeTaskReady(high);
        Log("L at %d", ThisThreadTask()->priority);
        MakeTaskReady(middle); // below the inherited priority: waits
        Log("L unlocks");
        m.Unlock();
        Log("L back at %d", ThisThreadTask()->priority);
    });
    Start(low);
    EXPECT_EQ(Logged(), (Lines{"L locked", "H wants", "L at 20", "L unlocks", "H got", "M runs",
                               "L back at 10"}));
    EXPECT_EQ(m.lockCount, 0);
    EXPECT_EQ(m.owner, nullptr);
    EXPECT_EQ(low->mutexesHeld, 0u);
}

TEST_F(Mutexes, OwnerKeepsTheSavedPriorityWhileItHoldsAnotherMutex) {
    tMutex outer, inner;
    tTask* high = Spawn(20, "H", [&] {
        inner.Lock();
        Log("H got inner");
        inner.Unlock();
    });
    tTask* low = Spawn(10, "L", [&] {
        outer.Lock();
        inner.Lock();
        MakeTaskReady(high);
        inner.Unlock(); // hands inner to H, which runs at once
        Log("L at %d holding outer", ThisThreadTask()->priority);
        outer.Unlock();
    });
    Start(low);
    EXPECT_EQ(Logged(), (Lines{"H got inner", "L at 10 holding outer"}));
}

TEST_F(Mutexes, HandOverKeepsThePriorityLentThroughAnotherMutex) {
    // L owns A and B. M waits for B, then H for A: L runs at H's priority. Handing B to
    // M must not drop L below H while H still waits for A, or M would run ahead of H.
    tMutex a, b;
    tTask* middle = Spawn(15, "M", [&] {
        b.Lock();
        Log("M got B");
        b.Unlock();
    });
    tTask* high = Spawn(20, "H", [&] {
        a.Lock();
        Log("H got A");
        a.Unlock();
    });
    tTask* low = Spawn(10, "L", [&] {
        a.Lock();
        b.Lock();
        MakeTaskReady(middle); // waits for B
        MakeTaskReady(high);   // waits for A
        b.Unlock();            // M becomes B's owner but stays below L
        Log("L at %d holding A", ThisThreadTask()->priority);
        a.Unlock();
        Log("L back at %d", ThisThreadTask()->priority);
    });
    Start(low);
    EXPECT_EQ(Logged(), (Lines{"L at 20 holding A", "H got A", "M got B", "L back at 10"}));
    EXPECT_EQ(low->ownedMutexes, nullptr);
    EXPECT_EQ(low->mutexesHeld, 0u);
}

TEST_F(Mutexes, HandOverReschedulesAgainstTheWholeReadyQueue) {
    // L's pending lowering takes effect when it hands the mutex to W; M, ready and above
    // W, must run before W rather than W jumping the queue.
    tMutex m;
    tTask* middle = Spawn(20, "M", [&] { Log("M runs"); });
    tTask* waiter = Spawn(15, "W", [&] {
        m.Lock();
        Log("W got");
        m.Unlock();
    });
    tTask* low = Spawn(30, "L", [&] {
        m.Lock();
        MakeTaskReady(waiter);
        TaskDelay(100); // W runs and waits for m
        RaisePriorityTemporarily(5, 0xFFFFFFFF); // waits for the release of m
        MakeTaskReady(middle);
        Log("L at %d", ThisThreadTask()->priority);
        m.Unlock();
        Log("L back at %d", ThisThreadTask()->priority);
    });
    Start(low);
    ASSERT_TRUE(AdvanceVirtualTime(100));
    EXPECT_EQ(Logged(), (Lines{"L at 30", "M runs", "W got", "L back at 5"}));
}

TEST_F(Mutexes, NestingAndTryLock) {
    tMutex m;
    std::atomic<bool> ok{true};
    auto check = [&](bool c) {
        if (!c) ok.store(false);
    };
    tTask* other = Spawn(20, "O", [&] {
        check(!m.TryLock());
        check(m.lockCount == 2 && m.extraNesting == 1);
        Log("O refused");
    });
    tTask* t = Spawn(10, "T", [&] {
        m.Lock();
        check(m.TryLock()); // the owner's TryLock is one more hold
        check(m.lockCount == 2 && m.extraNesting == 1);
        MakeTaskReady(other);
        m.Unlock();
        check(m.owner == ThisThreadTask() && m.lockCount == 1);
        m.Unlock();
        check(m.owner == nullptr && m.lockCount == 0 && ThisThreadTask()->mutexesHeld == 0);
        check(m.TryLock());
        m.Unlock();
        Log("T done");
    });
    Start(t);
    EXPECT_TRUE(ok.load());
    EXPECT_EQ(Logged(), (Lines{"O refused", "T done"}));
}

TEST_F(Mutexes, CountsOnlyBeforeTheKernelRuns) {
    tMutex m;
    EXPECT_TRUE(m.Lock());
    EXPECT_TRUE(m.Lock());
    EXPECT_EQ(m.lockCount, 2);
    EXPECT_EQ(m.owner, nullptr);
    m.Unlock();
    m.Unlock();
    EXPECT_EQ(m.lockCount, 0);
    m.Unlock(); // unpaired: the count stays sane
    EXPECT_EQ(m.lockCount, 0);
}

TEST_F(Mutexes, EqualPriorityWaitersGetTheMutexInArrivalOrder) {
    tMutex m;
    auto waiter = [&](const char* name) {
        return [&, name] {
            m.Lock();
            Log("%s", name);
            m.Unlock();
        };
    };
    tTask* w1 = Spawn(20, "W1", waiter("W1"));
    tTask* w2 = Spawn(20, "W2", waiter("W2"));
    tTask* w3 = Spawn(30, "W3", waiter("W3"));
    tTask* owner = Spawn(10, "O", [&] {
        m.Lock();
        MakeTaskReady(w1);
        MakeTaskReady(w2);
        MakeTaskReady(w3);
        m.Unlock();
    });
    Start(owner);
    EXPECT_EQ(Logged(), (Lines{"W3", "W1", "W2"}));
}

class EventFlags : public KernelFixture {};

TEST_F(EventFlags, WaitersWakeOnlyWhenTheWholeMaskIsSet) {
    tEventFlags flags(3);
    tTask* w1 = Spawn(20, "W1", [&] {
        flags.Wait();
        Log("W1 woke");
    });
    tTask* w2 = Spawn(20, "W2", [&] {
        flags.Wait();
        Log("W2 woke");
    });
    tTask* setter = Spawn(10, "S", [&] {
        MakeTaskReady(w1);
        MakeTaskReady(w2);
        flags.Set(1);
        Log("after Set(1) flags %u", flags.flags);
        flags.Set(2);
        Log("after Set(2) flags %u", flags.flags);
    });
    Start(setter);
    EXPECT_EQ(Logged(), (Lines{"after Set(1) flags 1", "W1 woke", "W2 woke", "after Set(2) flags 0"}));
}

TEST_F(EventFlags, CompleteMaskWithoutWaitersLetsTheNextWaitPass) {
    tEventFlags flags(3);
    tTask* t = Spawn(10, "T", [&] {
        flags.Set(3);
        Log("flags %u", flags.flags);
        flags.Wait();
        Log("passed, flags %u", flags.flags);
    });
    Start(t);
    EXPECT_EQ(Logged(), (Lines{"flags 3", "passed, flags 0"}));
}

TEST_F(EventFlags, InterruptMayWakeWaiters) {
    tEventFlags flags(1);
    tTask* t = Spawn(10, "T", [&] {
        flags.Wait();
        Log("T woke");
    });
    Start(t);
    AsInterrupt([&] {
        flags.Set(1);
        EXPECT_TRUE(Logged().empty());
    });
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Logged(), (Lines{"T woke"}));
}
