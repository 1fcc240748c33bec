/*
 * Wait either consumes a complete mask on the spot or queues the task until Set completes it. Both
 * work under the kernel lock, so no Set can slip in between the test and the queueing.
 */
#include "kernel/event_flags.h"

#include "kernel/interrupt.h"
#include "kernel/kernel_lock.h"
#include "kernel/scheduler.h"
#include "kernel/trace.h"

tEventFlags::~tEventFlags() {
    if (waiters.count > 0)
        DbgPrintf("tEventFlags destroyed with %i waiting tasks", int(waiters.count));
}

bool tEventFlags::Wait() {
    if (IsInInterrupt()) {
        ReportKernelMisuse("tEventFlags::Wait inside an interrupt");
        return false;
    }
    KernelLock();
    if ((flags & mask) == mask) {
        // Clears bits outside the mask too: with mask 3 and flags 7, bit 4 is lost as well.
        flags = 0;
        KernelUnlock();
        return true;
    }
    if (!CanBlockCurrentTask()) {
        KernelUnlock();
        ReportKernelMisuse("tEventFlags::Wait outside the running task or under the kernel lock");
        return false;
    }
    // Lives on this task's stack; Set unlinks it before readying the task.
    tTaskWaiter waiter;
    waiter.task = CurrentTask();
    waiters.InsertByPriority(&waiter);
    BlockCurrentTask(kWaitForEventFlags);
    return true;
}

void tEventFlags::Set(u32 bits) {
    KernelLock();
    flags |= bits;
    if ((mask & flags) != mask || !waiters.first) {
        KernelUnlock();
        return;
    }
    while (tTaskWaiter* w = waiters.PopFirst()) ReadyBlockedTask(w->task);
    flags = 0;
    Reschedule();
}
