#include "kernel/mutex.h"

#include "kernel/interrupt.h"
#include "kernel/kernel_lock.h"
#include "kernel/scheduler.h"
#include "kernel/trace.h"

namespace {

// The task that takes the mutex: null before the kernel runs (holds are only counted).
// `refused` when the caller may not take it at all.
tTask* Taker(bool* refused) {
    *refused = false;
    if (!IsKernelStarted()) return nullptr;
    tTask* me = ThisThreadTask();
    if (!me || me != CurrentTask()) {
        *refused = true;
        return nullptr;
    }
    return me;
}

void BecomeOwner(tMutex* m, tTask* task) {
    m->owner = task;
    m->savedPriority = task->priority;
    ++task->mutexesHeld;
    m->nextOwned = task->ownedMutexes;
    task->ownedMutexes = m;
}

// Takes the mutex off its owner's list; the owner field is the caller's.
void Disown(tMutex* m) {
    if (!m->owner) return;
    for (tMutex** link = &m->owner->ownedMutexes; *link; link = &(*link)->nextOwned) {
        if (*link == m) {
            *link = m->nextOwned;
            break;
        }
    }
    m->nextOwned = nullptr;
}

// The highest priority that tasks waiting for the mutexes a task still owns lend it.
u8 LentPriority(const tTask* task) {
    u8 highest = 0;
    for (const tMutex* m = task->ownedMutexes; m; m = m->nextOwned) {
        if (m->waiters.first && m->waiters.first->task->priority > highest)
            highest = m->waiters.first->task->priority;
    }
    return highest;
}

} // namespace

tMutex::~tMutex() {
    if (waiters.count > 0) DbgPrintf("tMutex destroyed with %i waiting tasks", int(waiters.count));
    if (owner) {
        tKernelLockGuard lock;
        Disown(this);
    }
}

bool tMutex::Lock() {
    if (IsInInterrupt()) {
        ReportKernelMisuse("tMutex::Lock inside an interrupt");
        return false;
    }
    KernelLock();
    bool refused;
    tTask* me = Taker(&refused);
    if (refused) {
        KernelUnlock();
        ReportKernelMisuse("tMutex::Lock outside the running task");
        return false;
    }
    if (!me) { // before the kernel runs
        ++lockCount;
        KernelUnlock();
        return true;
    }
    if (++lockCount == 1) {
        BecomeOwner(this, me);
        KernelUnlock();
        return true;
    }
    if (owner == me) {
        ++extraNesting;
        KernelUnlock();
        return true;
    }
    if (!CanBlockCurrentTask()) {
        --lockCount;
        KernelUnlock();
        ReportKernelMisuse("tMutex::Lock under the kernel lock");
        return false;
    }
    // Priority inheritance, one level deep.
    if (owner && owner->priority < me->priority) SetEffectivePriority(owner, me->priority);
    tTaskWaiter waiter;
    waiter.task = me;
    waiters.InsertByPriority(&waiter);
    BlockCurrentTask(kWaitForMutex);
    // Woken by Unlock, which made this task the owner.
    return true;
}

bool tMutex::TryLock() {
    if (IsInInterrupt()) {
        ReportKernelMisuse("tMutex::TryLock inside an interrupt");
        return false;
    }
    tKernelLockGuard lock;
    bool refused;
    tTask* me = Taker(&refused);
    if (refused) return false;
    if (lockCount > 0 && owner != me) return false;
    if (!me) {
        ++lockCount;
        return true;
    }
    if (lockCount > 0) {
        ++extraNesting; // already the caller's: one more hold, as a nested Lock
    } else {
        BecomeOwner(this, me);
    }
    ++lockCount;
    return true;
}

void tMutex::Unlock() {
    if (IsInInterrupt()) {
        ReportKernelMisuse("tMutex::Unlock inside an interrupt");
        return;
    }
    KernelLock();
    if (--lockCount < 1) {
        if (lockCount < 0) lockCount = 0; // an unpaired Unlock must not poison the count
        tTask* last = owner;
        Disown(this);
        owner = nullptr;
        extraNesting = 0;
        if (last && last->mutexesHeld > 0 && --last->mutexesHeld == 0 &&
            last->priority != last->targetPriority) {
            // An inherited or raised priority ends with the last mutex.
            SetEffectivePriority(last, last->targetPriority);
            Reschedule();
            return;
        }
        KernelUnlock();
        return;
    }
    if (extraNesting > 0) {
        --extraNesting;
        KernelUnlock();
        return;
    }
    // The owner's last hold, with waiters: hand the mutex to the first waiter. An owner
    // that still holds other mutexes keeps the priority it had on taking this one, and
    // what the waiters of the others lend it: dropping below them would leave a waiter
    // of another mutex behind tasks it outranks.
    if (tTask* old = owner) {
        if (old->mutexesHeld > 0) --old->mutexesHeld;
        Disown(this);
        u8 lent = LentPriority(old);
        SetEffectivePriority(old, old->mutexesHeld > 0 ? (lent > savedPriority ? lent : savedPriority)
                                                       : old->targetPriority);
    }
    tTaskWaiter* next = waiters.PopFirst();
    if (!next) { // holds counted before the kernel ran
        owner = nullptr;
        KernelUnlock();
        return;
    }
    BecomeOwner(this, next->task);
    // Reschedules against the head of the ready queue: the old owner may have dropped
    // below a ready task that is not the new owner.
    WakeBlockedTask(owner);
}
