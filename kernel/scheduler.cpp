/*
 * Decides which task runs by moving tasks between the ready, blocked and delayed lists and naming
 * one of them in gCurrent, under the kernel lock. A kernel call made by the running task changes
 * the lists and gCurrent first; then SwitchFrom gives back the lock and parks the thread until its
 * turn returns. Inside an interrupt the lists change too, but the choice is left to
 * SchedulerDecideAtInterruptExit. A switch that cannot be made on the spot is noted in gDeferred
 * and looked at again at a later preemption point or interrupt exit.
 */
#include "kernel/scheduler.h"

#include "kernel/cpu_stats.h"
#include "kernel/cpu_token.h"
#include "kernel/heap.h"
#include "kernel/interrupt.h"
#include "kernel/kernel_lock.h"
#include "kernel/scheduler_internal.h"
#include "kernel/task_list.h"
#include "kernel/trace.h"

#include <atomic>
#include <cstring>

namespace {

// Kernel state, guarded by the kernel lock.
constinit tTaskList gReady;
constinit tTaskList gBlocked;
constinit tTaskList gDelayed;
// The running task is in none of the three lists, so its priority may be written directly; a task
// in a list must go through SetEffectivePriority.
constinit tTask* gCurrent = nullptr;
constinit std::atomic<bool> gStarted{false};
constinit u8 gTimeSlice = 0;
// A switch the running task owes: a kernel call found a higher ready task but could not
// switch there (its caller held a further level of the lock).
constinit std::atomic<bool> gDeferred{false};

// The raised-tasks list: tasks with a timed priority raise running.
constinit tTask** gRaised = nullptr;
constinit u32 gRaisedCount = 0;
constinit u32 gRaisedCapacity = 0;

void MakeCurrent(tTask* task) {
    gCurrent = task;
    if (task) task->state = tTaskState::Running;
    CpuSetCurrent(task);
}

// The running task's own thread, outside interrupts, with exactly one lock level.
bool CanSwitchHere() {
    tTask* me = ThisThreadTask();
    // SwitchFrom gives back exactly one lock level; with a further one the thread would park while
    // still holding the kernel lock.
    return me && me == gCurrent && !IsInInterrupt() && KernelLockNesting() == 1;
}

// Hands over from `old` (the caller, holding one level of the lock) to the task already
// made current; returns when `old` runs again.
void SwitchFrom(tTask* old) {
    // gCurrent already names the next task here, so the accounting needs the old task's number.
    // The unlock skips the hook, which would enter PreemptionPoint halfway through the handover.
    CpuStatsAccount(old->number);
    KernelUnlockWithoutHook();
    CpuSwitchAway(old);
}

i32 RaisedIndex(const tTask* task) {
    for (u32 i = 0; i < gRaisedCount; ++i)
        if (gRaised[i] == task) return i32(i);
    return -1;
}

void RaisedRemoveAt(u32 i) {
    gRaised[i] = gRaised[--gRaisedCount];
    gRaised[gRaisedCount] = nullptr;
}

void RaisedRemove(const tTask* task) {
    i32 i = RaisedIndex(task);
    if (i >= 0) RaisedRemoveAt(u32(i));
}

bool RaisedAppend(tTask* task) {
    if (gRaisedCount == gRaisedCapacity) {
        // Grows by half plus one, so that growth from 0 works as well: 0, 1, 2, 4, 7, 11. The old
        // array stays until the new one exists, so a failed allocation loses no entry.
        u32 capacity = gRaisedCapacity + gRaisedCapacity / 2 + 1;
        auto** grown = static_cast<tTask**>(MemAlloc(capacity * sizeof(tTask*)));
        if (!grown) return false;
        if (gRaisedCount) std::memcpy(grown, gRaised, gRaisedCount * sizeof(tTask*));
        if (gRaised) MemFree(gRaised);
        gRaised = grown;
        gRaisedCapacity = capacity;
    }
    gRaised[gRaisedCount++] = task;
    return true;
}

void Preemption() { PreemptionPoint(); }

} // namespace

void StartFirstTask(tTask* task) {
    if (!task || !task->hasThread) {
        DbgPrintf("StartFirstTask: task has no thread");
        return;
    }
    KernelLock();
    gReady.Remove(task);
    gCurrent = task;
    task->state = tTaskState::Running;
    gStarted.store(true);
    SetKernelUnlockHook(Preemption);
    KernelUnlockWithoutHook();
    CpuStart(task);
}

bool IsKernelStarted() { return gStarted.load(); }

tTask* CurrentTask() {
    tKernelLockGuard lock;
    return gCurrent;
}

void MakeTaskReady(tTask* task) {
    if (!task) return;
    KernelLock();
    // A task passes here only in its Created state, so a second call cannot queue it twice.
    if (!task->hasThread || task->state != tTaskState::Created) {
        KernelUnlock();
        return;
    }
    task->state = tTaskState::Ready;
    gReady.Insert(task);
    Reschedule();
}

void Reschedule() {
    tTask* head = gReady.first;
    if (IsInInterrupt() || !head || !gStarted.load()) {
        KernelUnlock();
        return;
    }
    tTask* cur = gCurrent;
    if (!cur) {
        // Every task waited; the first ready one runs when nobody holds the CPU.
        MakeCurrent(gReady.PopFirst());
        KernelUnlock();
        CpuKick();
        return;
    }
    if (head->priority <= cur->priority) {
        KernelUnlock();
        return;
    }
    if (!CanSwitchHere()) {
        // The caller goes on running; SchedulerServeDeferred or the next interrupt exit clears the
        // flag and compares the priorities again.
        gDeferred.store(true);
        KernelUnlock();
        return;
    }
    gReady.Remove(head);
    cur->state = tTaskState::Ready;
    gReady.Insert(cur);
    MakeCurrent(head);
    SwitchFrom(cur);
}

bool CanBlockCurrentTask() { return CanSwitchHere(); }

bool BlockCurrentTask(u32 reason) {
    if (!CanSwitchHere()) {
        KernelUnlock();
        ReportKernelMisuse("blocking call outside the running task or under a further lock level");
        return false;
    }
    tTask* cur = gCurrent;
    cur->waitReason = reason;
    cur->state = tTaskState::Blocked;
    gBlocked.Insert(cur);
    // The ready queue may be empty: gCurrent is then null until Reschedule or an interrupt exit
    // picks a task.
    MakeCurrent(gReady.PopFirst());
    SwitchFrom(cur);
    return true;
}

void ReadyBlockedTask(tTask* task) {
    // The state test makes a second wake of the same task do nothing, so it is not queued twice.
    if (!task || task->state != tTaskState::Blocked) return;
    gBlocked.Remove(task);
    task->waitReason = kWaitNone;
    task->state = tTaskState::Ready;
    gReady.Insert(task);
}

void WakeBlockedTask(tTask* task) {
    ReadyBlockedTask(task);
    // Against the head of the ready queue, not only the woken task: the caller may just
    // have lowered its own priority.
    Reschedule();
}

void TaskDelay(u32 ms) {
    if (IsInInterrupt()) {
        ReportKernelMisuse("TaskDelay inside an interrupt");
        return;
    }
    // Whole ticks count: 250 ms gives 2 ticks, 99 ms gives 0 and so no wait.
    u32 ticks = ms / 100;
    KernelLock();
    if (ticks == 0) {
        Reschedule();
        return;
    }
    if (!CanSwitchHere()) {
        KernelUnlock();
        ReportKernelMisuse("TaskDelay outside the running task or under the kernel lock");
        return;
    }
    tTask* cur = gCurrent;
    cur->state = tTaskState::Delayed;
    cur->delayTicks = ticks;
    gDelayed.Insert(cur);
    MakeCurrent(gReady.PopFirst());
    SwitchFrom(cur);
}

void SetEffectivePriority(tTask* task, u8 prio) {
    if (task->priority == prio) return;
    task->priority = prio;
    // Taking the task out and putting it back sorts it by its new priority; a changed number alone
    // would leave the list out of order.
    if (tTaskList* list = task->list) {
        list->Remove(task);
        list->Insert(task);
    }
}

void TaskExit() {
    tTask* me = ThisThreadTask();
    if (!me) return;
    while (KernelLockNesting() > 0) KernelUnlockWithoutHook(); // an entry that kept a level
    KernelLock();
    me->state = tTaskState::Ended;
    // SchedulerTick would otherwise go on counting down, and writing to, a task that has ended.
    RaisedRemove(me);
    if (gCurrent == me) MakeCurrent(gReady.PopFirst());
    CpuStatsAccount(me->number);
    KernelUnlockWithoutHook();
    if (CpuLeaveForGood(me)) DetachThisHostThread(); // else a test reset joins the thread
}

void RaisePriorityTemporarily(u8 prio, u32 durationMs) {
    KernelLock();
    tTask* cur = gCurrent;
    if (!cur || cur != ThisThreadTask() || prio == cur->basePriority) {
        KernelUnlock();
        return;
    }
    cur->targetPriority = prio;
    // SchedulerTick takes off 100 each time and ends the raise below 0: 200 ms starts at 101, goes
    // to 1, then to -99, so it ends at the second tick. 100 ms starts at 1 and ends at the first.
    cur->raiseCountdown = i32(durationMs - 99);
    bool listed = RaisedIndex(cur) >= 0;
    if (durationMs != 0xFFFFFFFF) {
        if (!listed && !RaisedAppend(cur)) DbgPrintf("Raise of %s not timed: no memory", cur->name);
    } else if (listed) {
        RaisedRemove(cur); // an endless raise must not end at the next tick
    }
    if (cur->mutexesHeld == 0) {
        cur->priority = prio;
        Reschedule();
        return;
    }
    KernelUnlock();
}

void EndTemporaryPriority() {
    KernelLock();
    tTask* cur = gCurrent;
    if (!cur || cur != ThisThreadTask()) {
        KernelUnlock();
        return;
    }
    cur->targetPriority = cur->basePriority;
    cur->raiseCountdown = -1;
    RaisedRemove(cur);
    if (cur->mutexesHeld == 0) {
        cur->priority = cur->basePriority;
        Reschedule(); // a lowered task must not keep running over a higher ready one
        return;
    }
    KernelUnlock();
}

u32 RaisedTaskCount() {
    tKernelLockGuard lock;
    return gRaisedCount;
}

void SchedulerTick() {
    KernelLock();
    for (u32 i = 0; i < gRaisedCount;) {
        tTask* t = gRaised[i];
        t->raiseCountdown -= 100;
        if (t->raiseCountdown >= 0) {
            ++i;
            continue;
        }
        RaisedRemoveAt(i); // the last entry moved here: look at the same index again
        t->targetPriority = t->basePriority;
        if (t->mutexesHeld == 0) SetEffectivePriority(t, t->basePriority);
    }
    for (tTask* t = gDelayed.first; t;) {
        // Moving t to the ready queue relinks it, so its successor in the delayed list is read
        // first.
        tTask* following = t->next;
        if (t->delayTicks > 0) --t->delayTicks;
        if (t->delayTicks == 0) {
            gDelayed.Remove(t);
            t->state = tTaskState::Ready;
            gReady.Insert(t);
        }
        t = following;
    }
    // The tick readies tasks without switching; this flag lets the interrupt exit hand over to a
    // task of equal priority too.
    gTimeSlice = 1;
    KernelUnlock();
}

void SchedulerDecideAtInterruptExit() {
    // The comparison below covers a switch still owed. The lists and the current task change here,
    // but there is no SwitchFrom: the handover between threads is left to the caller.
    gDeferred.store(false);
    tTask* head = gReady.first;
    if (!head) return;
    tTask* cur = gCurrent;
    if (!cur) {
        MakeCurrent(gReady.PopFirst());
        return;
    }
    if (head->priority > cur->priority || (head->priority == cur->priority && gTimeSlice)) {
        gReady.Remove(head);
        cur->state = tTaskState::Ready;
        gReady.Insert(cur);
        MakeCurrent(head);
    }
}

// Makes the comparison of SchedulerDecideAtInterruptExit without its changes, so the two must stay
// in step. An owed switch answers true even if the decision then keeps the running task.
bool SchedulerWouldSwitchAtInterruptExit() {
    if (gDeferred.load()) return true;
    const tTask* head = gReady.first;
    if (!head) return false;
    const tTask* cur = gCurrent;
    return !cur || head->priority > cur->priority || (head->priority == cur->priority && gTimeSlice);
}

void SchedulerClearTimeSlice() { gTimeSlice = 0; }

void SchedulerOweSwitch() { gDeferred.store(true); }

void SchedulerServeDeferred() {
    if (!gDeferred.load(std::memory_order_relaxed)) return;
    tTask* me = ThisThreadTask();
    // No lock level may be held here, so that the KernelLock below gives exactly the one level
    // CanSwitchHere asks for. The flag is cleared before Reschedule because that call may set it
    // again.
    if (!me || IsInInterrupt() || KernelLockHeldByMe() || !CpuOwnedBy(&me->seat)) return;
    KernelLock();
    gDeferred.store(false);
    Reschedule();
}

void SchedulerResetForTests() {
    KernelLock();
    gReady.Clear();
    gBlocked.Clear();
    gDelayed.Clear();
    gCurrent = nullptr;
    gStarted.store(false);
    gTimeSlice = 0;
    gDeferred.store(false);
    if (gRaised) MemFree(gRaised);
    gRaised = nullptr;
    gRaisedCount = gRaisedCapacity = 0;
    SetKernelUnlockHook(nullptr);
    KernelUnlock();
}
