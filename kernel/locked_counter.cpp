/*
 * Changes the counter under the kernel lock; a decrement at 0 returns 0 rather than wrapping to
 * 0xFFFFFFFF.
 */
#include "kernel/locked_counter.h"

#include "kernel/kernel_lock.h"
#include "kernel/trace.h"

void LockedIncrement(u32* counter) {
    tKernelLockGuard lock;
    ++*counter;
}

u32 LockedDecrement(u32* counter) {
    tKernelLockGuard lock;
    if (*counter == 0) {
        DbgPrintf("LockedDecrement: counter %p already 0", static_cast<void*>(counter));
        return 0;
    }
    return --*counter;
}
