// The task mutex: owned by one task, re-entrant for its owner, and lending the owner the
// priority of a higher-priority task that waits for it (one level deep). A lock waits
// without time-out until the mutex is handed over; ownership passes straight from the
// releasing owner to the first waiter.
//
// Before the kernel runs, Lock and Unlock only count. Interrupts never take a tMutex.
#pragma once

#include "kernel/heap_object.h"
#include "kernel/task_waiter.h"
#include "kernel/types.h"

class tMutex : public tHeapObject {
public:
    tMutex() = default;
    // Reports tasks still waiting (they can never be woken).
    ~tMutex();
    tMutex(const tMutex&) = delete;
    tMutex& operator=(const tMutex&) = delete;

    // Takes the mutex, waiting as long as needed. False only when refused (inside an
    // interrupt, or on a thread that is not the running task).
    bool Lock();
    // Takes the mutex when it is free or already the caller's; false at once otherwise.
    bool TryLock();
    // Gives up one hold.
    void Unlock();

    i16 lockCount = 0;   // the owner's holds plus the waiting tasks
    i16 extraNesting = 0; // the owner's holds beyond the first
    tTask* owner = nullptr;
    u8 savedPriority = 0; // the owner's priority when it became owner
    tMutex* nextOwned = nullptr; // the owner's next mutex (tTask::ownedMutexes)
    tTaskWaiterList waiters;
};

// Holds a tMutex for a scope.
class tMutexGuard {
public:
    explicit tMutexGuard(tMutex& m) : m_(m) { m_.Lock(); }
    ~tMutexGuard() { m_.Unlock(); }
    tMutexGuard(const tMutexGuard&) = delete;
    tMutexGuard& operator=(const tMutexGuard&) = delete;

private:
    tMutex& m_;
};
