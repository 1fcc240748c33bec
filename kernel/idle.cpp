#include "kernel/idle.h"

#include "kernel/event_flags.h"
#include "kernel/interrupt.h"
#include "kernel/kernel_lock.h"
#include "kernel/task.h"

namespace {

// Kernel-locked flags.
bool gIdleWait = false;
bool gIdleReached = false;

tEventFlags& Group() {
    static tEventFlags* group = new tEventFlags(1);
    return *group;
}

} // namespace

void IdleTask() {
    TaskLoopHook(-1);
    for (;;) {
        KernelLock();
        bool someoneWaits = gIdleWait;
        KernelUnlock();
        if (someoneWaits) Group().Set(1);
        KernelLock();
        gIdleReached = true;
        KernelUnlock();
        TaskSleepMs(kIdleSleepMs);
    }
}

void WaitForIdle() {
    KernelLock();
    gIdleWait = true;
    KernelUnlock();
    Group().Wait();
    KernelLock();
    gIdleWait = false;
    KernelUnlock();
}

bool TakeIdleReached() {
    tKernelLockGuard lock;
    bool reached = gIdleReached;
    gIdleReached = false;
    return reached;
}

tEventFlags& IdleEventGroup() { return Group(); }

void IdleResetForTests() {
    tKernelLockGuard lock;
    gIdleWait = false;
    gIdleReached = false;
    tEventFlags& g = Group();
    g.flags = 0;
    g.waiters = tTaskWaiterList{};
}
