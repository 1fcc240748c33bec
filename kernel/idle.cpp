/*
 * Publishes each pass of the idle task to other code in two ways. A task blocked in WaitForIdle is
 * signalled through an event group, while pollers collect latched flags that stay set until taken.
 */
#include "kernel/idle.h"

#include "kernel/event_flags.h"
#include "kernel/global_object.h"
#include "kernel/kernel_globals.h"
#include "kernel/interrupt.h"
#include "kernel/kernel_lock.h"
#include "kernel/task.h"

namespace {

// Kernel-locked flags.
constinit bool gIdleWait = false;
constinit bool gIdleReached = false;
// Raised together with gIdleReached but cleared separately, so taking one leaves the other for its
// own reader.
constinit bool gIdleRanForActivity = false;

constinit tGlobal<tEventFlags> gIdleGroup{"idle event group"};
inline tEventFlags& Group() { return *gIdleGroup; }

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
        gIdleRanForActivity = true;
        KernelUnlock();
        TaskSleepMs(kIdleSleepMs);
    }
}

void WaitForIdle() {
    KernelLock();
    // Must be raised before the wait: IdleTask signals the group only on passes that see this flag
    // set.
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

bool TakeIdleRanForActivity() {
    tKernelLockGuard lock;
    bool ran = gIdleRanForActivity;
    gIdleRanForActivity = false;
    return ran;
}

void IdleResetForTests() {
    tKernelLockGuard lock;
    gIdleWait = false;
    gIdleReached = false;
    gIdleRanForActivity = false;
    tEventFlags& g = Group();
    g.flags = 0;
    // Replaces the list without waking anyone, so no task should still be waiting on the group.
    g.waiters = tTaskWaiterList{};
}

void BuildIdleGroup() { gIdleGroup.Build(1u); }
