/*
 * Passes one CPU between seats under a single lock, with a condition variable per seat so that a
 * hand-over wakes the new owner alone. Task threads get in through WaitTurnLocked, interrupt
 * threads through a queue linked through the seats themselves, and HandOnLocked picks who comes
 * next. Waiters test the state again after waking, so a stray wake-up does no harm. A test reset
 * marks the tasks abandoned, which makes their threads end instead of getting a turn.
 */
#include "kernel/cpu_token.h"

#include "kernel/global_object.h"
#include "kernel/kernel_globals.h"
#include "kernel/port/host_thread.h"
#include "kernel/scheduler_internal.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace {

struct tCpuState {
    std::mutex lock;
    tCpuSeat* owner = nullptr;
    tCpuSeat* pendingHead = nullptr;
    tCpuSeat* pendingTail = nullptr;
    tTask* current = nullptr;
    bool started = false;
    tTask* allTasks = nullptr;
    std::condition_variable startedCv;
    std::condition_variable changedCv; // quiescence watchers
};

// Destroyed only by RunGlobalDestructors, which runs when no task thread exists.
constinit tGlobal<tCpuState> gCpu{"CPU token"};
inline tCpuState& S() { return *gCpu; }

// Changed under the token lock but read without it, so a reader may see a slightly old value.
// CpuYieldToInterrupts therefore looks at the queue again under the lock.
constinit std::atomic<int> gPendingCount{0};

using tGuard = std::unique_lock<std::mutex>;

bool QuiescentLocked(const tCpuState& s) {
    if (s.owner || s.pendingHead) return false;
    // A task that is away for another reason than the virtual clock may come back at any moment,
    // so it still counts as busy.
    return !s.current || (s.current->seat.away && s.current->seat.clockSleeping);
}

// Called by the thread that gives up the CPU (or, with owner null, by CpuKick).
void HandOnLocked(tCpuState& s) {
    if (tCpuSeat* next = s.pendingHead) {
        s.pendingHead = next->nextPending;
        if (!s.pendingHead) s.pendingTail = nullptr;
        next->nextPending = nullptr;
        gPendingCount.fetch_sub(1, std::memory_order_relaxed);
        // Ownership goes straight to the head of the queue, so no thread that arrives before it
        // wakes can take the CPU.
        s.owner = next;
        next->turn.notify_one();
        return;
    }
    tTask* c = s.current;
    // The current task may be the very one giving up the CPU. It then becomes owner again and its
    // next wait returns at once.
    if (c && !c->seat.away) {
        s.owner = &c->seat;
        c->seat.turn.notify_one();
        return;
    }
    s.owner = nullptr;
    s.changedCv.notify_all();
}

// An abandoned task's thread ends (the test reset that abandoned it joins it).
[[noreturn]] void LeaveAbandoned(tGuard& g) {
    g.unlock();
    LeaveAbandonedTaskThread();
}

// Waits until `me` holds the CPU. Returns false when the task was abandoned.
bool WaitTurnLocked(tCpuState& s, tGuard& g, tTask* me) {
    for (;;) {
        if (me->seat.abandoned) return false;
        if (s.owner == &me->seat) return true;
        // A task stepping back may find the CPU free because HandOnLocked passed it over while it
        // was away. Nobody would notify it then, so it takes the CPU itself.
        if (!s.owner && !s.pendingHead && s.current == me && !me->seat.away) {
            s.owner = &me->seat;
            return true;
        }
        me->seat.turn.wait(g);
    }
}

void WaitTurnOrLeave(tCpuState& s, tGuard& g, tTask* me) {
    if (!WaitTurnLocked(s, g, me)) LeaveAbandoned(g);
}

} // namespace

void CpuRegisterTask(tTask* task) {
    tCpuState& s = S();
    tGuard g(s.lock);
    task->seat.task = task;
    task->allNext = s.allTasks;
    s.allTasks = task;
}

void CpuSetCurrent(tTask* task) {
    tCpuState& s = S();
    tGuard g(s.lock);
    // Only records the choice. The owner stays the same until it hands the CPU on, or until
    // CpuKick finds no owner.
    s.current = task;
}

void CpuStart(tTask* first) {
    tCpuState& s = S();
    tGuard g(s.lock);
    s.current = first;
    s.started = true;
    s.startedCv.notify_all();
    if (!s.owner) HandOnLocked(s);
}

bool CpuStarted() {
    tCpuState& s = S();
    tGuard g(s.lock);
    return s.started;
}

bool CpuWaitFirstTurn(tTask* me) {
    tCpuState& s = S();
    tGuard g(s.lock);
    return WaitTurnLocked(s, g, me);
}

void CpuSwitchAway(tTask* me) {
    tCpuState& s = S();
    tGuard g(s.lock);
    // A thread that is not the owner must not hand on, or it would take the CPU from whoever holds
    // it.
    if (s.owner == &me->seat) HandOnLocked(s);
    WaitTurnOrLeave(s, g, me);
}

bool CpuLeaveForGood(tTask* me) {
    tCpuState& s = S();
    tGuard g(s.lock);
    if (s.owner == &me->seat) HandOnLocked(s);
    // Read under the same lock that AbandonAllLocked runs under, so just one side deals with the
    // thread: it detaches itself or the reset joins it.
    if (me->seat.abandoned) return false;
    me->seat.ended = true; // never changes once the task is abandoned
    return true;
}

void CpuYieldToInterrupts(tTask* me) {
    tCpuState& s = S();
    tGuard g(s.lock);
    if (s.owner != &me->seat || !s.pendingHead) return;
    HandOnLocked(s);
    WaitTurnOrLeave(s, g, me);
}

bool CpuInterruptPending() { return gPendingCount.load(std::memory_order_relaxed) > 0; }

void CpuStepAway(tTask* me) {
    tCpuState& s = S();
    tGuard g(s.lock);
    // Set before the hand-over, or HandOnLocked would give the CPU straight back to this task.
    me->seat.away = true;
    if (s.owner == &me->seat) HandOnLocked(s);
}

void CpuStepBack(tTask* me) {
    tCpuState& s = S();
    tGuard g(s.lock);
    // Cleared before the wait, since HandOnLocked and WaitTurnLocked both pass over a task that is
    // away.
    me->seat.away = false;
    me->seat.clockSleeping = false;
    WaitTurnOrLeave(s, g, me);
}

void CpuAcquireForInterrupt(tCpuSeat* seat) {
    tCpuState& s = S();
    tGuard g(s.lock);
    s.startedCv.wait(g, [&] { return s.started; });
    if (!s.owner && !s.pendingHead) {
        s.owner = seat;
        return;
    }
    seat->nextPending = nullptr;
    if (s.pendingTail) s.pendingTail->nextPending = seat;
    else s.pendingHead = seat;
    s.pendingTail = seat;
    gPendingCount.fetch_add(1, std::memory_order_relaxed);
    // The queue links to the seat itself, so the seat must live until this wait ends; HandOnLocked
    // has unlinked it by then.
    seat->turn.wait(g, [&] { return s.owner == seat; });
}

void CpuReleaseFromInterrupt(tCpuSeat* seat) {
    tCpuState& s = S();
    tGuard g(s.lock);
    if (s.owner == seat) HandOnLocked(s);
}

bool CpuOwnedBy(const tCpuSeat* seat) {
    tCpuState& s = S();
    tGuard g(s.lock);
    return s.owner == seat;
}

void CpuKick() {
    tCpuState& s = S();
    tGuard g(s.lock);
    if (s.started && !s.owner) HandOnLocked(s);
}

void CpuSetClockSleeping(tTask* task, bool sleeping) {
    tCpuState& s = S();
    tGuard g(s.lock);
    task->seat.clockSleeping = sleeping;
    // Only falling asleep can complete quiescence, so waking up needs no notice.
    if (sleeping) s.changedCv.notify_all();
}

bool CpuWaitQuiescent(u32 realTimeoutMs) {
    tCpuState& s = S();
    tGuard g(s.lock);
    return s.changedCv.wait_for(g, std::chrono::milliseconds(realTimeoutMs),
                                [&] { return QuiescentLocked(s); });
}

namespace {

// Abandons every task (under the CPU lock) and returns the list, now forgotten by the token.
tTask* AbandonAllLocked(tCpuState& s) {
    tTask* all = s.allTasks;
    for (tTask* t = all; t; t = t->allNext) {
        // A task away in a host wait is not on this condition variable; it sees the mark when it
        // calls CpuStepBack.
        t->seat.abandoned = true;
        t->seat.turn.notify_all();
    }
    s.allTasks = nullptr;
    s.current = nullptr;
    return all;
}

// Joins the threads of abandoned tasks (a task that ended detached its thread itself).
// `ended` no longer changes: it was read under the lock that abandoned the tasks.
void JoinAbandoned(tTask* all) {
    for (tTask* t = all; t; t = t->allNext) {
        if (t->hasThread && !t->seat.ended) JoinHostThread(t->thread);
    }
}

} // namespace

void CpuFreeTasksForTests(tTask* all) {
    while (tTask* t = all) {
        // The link is inside the task, so it is read before the delete.
        all = t->allNext;
        delete t;
    }
}

tTask* CpuResetForTests() {
    tCpuState& s = S();
    thread_local tCpuSeat resetSeat;
    tTask* all = nullptr;
    {
        tGuard g(s.lock);
        if (s.started) {
            // CpuAcquireForInterrupt takes this lock itself. Once it returns, this thread owns the
            // CPU, so no task is running when the owner is cleared.
            g.unlock();
            CpuAcquireForInterrupt(&resetSeat);
            g.lock();
            s.owner = nullptr;
            s.started = false;
            s.changedCv.notify_all();
        }
        all = AbandonAllLocked(s);
    }
    // Joined without the token lock, which the leaving threads need to get out of their waits.
    JoinAbandoned(all);
    return all;
}

void BuildCpuToken() { gCpu.Build(); }
