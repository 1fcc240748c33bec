#include "kernel/interrupt.h"

#include "kernel/clock.h"
#include "kernel/cpu_stats.h"
#include "kernel/cpu_token.h"
#include "kernel/kernel_lock.h"
#include "kernel/scheduler.h"
#include "kernel/scheduler_internal.h"
#include "kernel/trace.h"

#include <atomic>
#include <cstdlib>

namespace {

constinit thread_local i16 tlInterruptNesting = 0;
// True while the outermost interrupt of this thread runs on the CPU its task held (a task
// that entered an interrupt itself); false when it waited for the CPU as an interrupt.
constinit thread_local bool tlInterruptOnTaskCpu = false;
// Kernel lock levels such a task held when it entered: they stay held after the exit.
constinit thread_local i16 tlTaskLockLevels = 0;
// True while this thread runs interrupt work without the CPU.
constinit thread_local bool tlWithoutCpu = false;

#ifdef NDEBUG
constinit std::atomic<bool> gAbortOnMisuse{false};
#else
constinit std::atomic<bool> gAbortOnMisuse{true};
#endif

// The seat on which this thread's interrupts wait for the CPU. Per thread, so it is built
// on the thread's first interrupt rather than by an initializer entry.
tCpuSeat& InterruptSeat() {
    thread_local tCpuSeat seat;
    return seat;
}

} // namespace

void ReportKernelMisuse(const char* what) {
    DbgPrintf("Kernel misuse: %s", what);
    if (gAbortOnMisuse.load()) std::abort();
}

void SetAbortOnKernelMisuse(bool abort) { gAbortOnMisuse.store(abort); }

bool IsInInterrupt() { return tlInterruptNesting > 0 || tlWithoutCpu; }

void InterruptEnter() {
    if (tlWithoutCpu) {
        ReportKernelMisuse("InterruptEnter inside interrupt work without the CPU");
        return;
    }
    if (tlInterruptNesting > 0) { // nested: this thread already holds the CPU
        KernelLock();
        ++tlInterruptNesting;
        SchedulerClearTimeSlice();
        return;
    }
    tTask* me = ThisThreadTask();
    tlInterruptOnTaskCpu = me && CpuOwnedBy(&me->seat);
    tlTaskLockLevels = tlInterruptOnTaskCpu ? KernelLockNesting() : 0;
    if (!tlInterruptOnTaskCpu) {
        if (KernelLockHeldByMe()) ReportKernelMisuse("InterruptEnter under the kernel lock");
        CpuAcquireForInterrupt(&InterruptSeat());
    }
    KernelLock();
    CpuStatsAccountCurrentTask();
    tlInterruptNesting = 1;
    SchedulerClearTimeSlice();
}

void InterruptExit() {
    if (tlInterruptNesting <= 0) {
        ReportKernelMisuse("InterruptExit without InterruptEnter");
        return;
    }
    if (--tlInterruptNesting > 0) {
        KernelUnlock();
        return;
    }
    if (tlInterruptOnTaskCpu && tlTaskLockLevels > 0) {
        // The task keeps its own lock levels, so it cannot hand over here: the switch, if
        // one is due, happens when it leaves the lock.
        CpuStatsAccount(0);
        while (KernelLockNesting() > tlTaskLockLevels) KernelUnlockWithoutHook();
        tlInterruptOnTaskCpu = false;
        SchedulerOweSwitch();
        return;
    }
    SchedulerDecideAtInterruptExit();
    CpuStatsAccount(0);
    // Leave the kernel lock completely: interrupt code must not keep a level past its exit.
    while (KernelLockNesting() > 1) KernelUnlockWithoutHook();
    KernelUnlockWithoutHook();

    if (tlInterruptOnTaskCpu) {
        // A task that entered an interrupt itself: it may have been switched away.
        tlInterruptOnTaskCpu = false;
        CpuSwitchAway(ThisThreadTask());
        return;
    }
    CpuReleaseFromInterrupt(&InterruptSeat());
}

bool RunInterruptWorkWithoutCpu(void (*work)()) {
    if (IsInInterrupt() || ThisThreadTask()) {
        ReportKernelMisuse("interrupt work without the CPU on a task or inside an interrupt");
        return false;
    }
    KernelLock();
    tlWithoutCpu = true;
    SchedulerClearTimeSlice();
    work();
    tlWithoutCpu = false;
    const bool decide = SchedulerWouldSwitchAtInterruptExit();
    // As at an interrupt exit: interrupt code keeps no lock level.
    while (KernelLockNesting() > 0) KernelUnlockWithoutHook();
    return decide;
}

void PreemptionPoint() {
    tTask* me = ThisThreadTask();
    if (!me || tlInterruptNesting > 0 || KernelLockHeldByMe()) return;
    if (CpuInterruptPending()) CpuYieldToInterrupts(me);
    SchedulerServeDeferred();
}

bool HostWait(void (*wait)(void* arg), void* arg) {
    if (IsInInterrupt()) {
        ReportKernelMisuse("HostWait inside an interrupt");
        return false;
    }
    if (KernelLockHeldByMe()) {
        ReportKernelMisuse("HostWait under the kernel lock");
        return false;
    }
    tTask* me = ThisThreadTask();
    if (!me || !IsKernelStarted()) {
        wait(arg);
        return true;
    }
    CpuStepAway(me);
    wait(arg);
    CpuStepBack(me);
    SchedulerServeDeferred();
    return true;
}

void TaskSleepMs(u32 ms) {
    HostWait([ms] { ClockSleepMs(ms); });
}
