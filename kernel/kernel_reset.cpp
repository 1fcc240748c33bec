// Test support: puts the whole kernel back to its state before start-up.
#include "kernel/cpu_stats.h"
#include "kernel/cpu_token.h"
#include "kernel/idle.h"
#include "kernel/interrupt.h"
#include "kernel/kernel_lock.h"
#include "kernel/mailbox_registry.h"
#include "kernel/package.h"
#include "kernel/scheduler.h"
#include "kernel/scheduler_internal.h"
#include "kernel/timer.h"
#include "kernel/virtual_clock.h"

void KernelResetForTests() {
    SetKernelRunning();
    TimerResetForTests();
    // Wakes every sleeper on the virtual clock: their tasks then wait for the CPU, and
    // the CPU reset ends their threads.
    VirtualClockResetForTests();
    tTask* abandoned = CpuResetForTests();
    SchedulerResetForTests();
    TaskTableReset();
    MailboxRegistryResetForTests();
    IdleResetForTests();
    CpuStatsReset();
    SetComponentLookupHook(nullptr);
    CpuFreeTasksForTests(abandoned); // no list refers to them any more
}
