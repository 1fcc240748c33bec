// The global kernel lock: one re-entrant host lock around every kernel structure, every
// reference-count change and every heap call.
//
// It does nothing until the kernel-running flag is set. Start-up sets that flag once,
// before any second thread can reach firmware code, so single-threaded start-up code and
// tests that never start the kernel pay nothing for it.
//
// Lock order (outermost first): the CPU, then tMutex, then this lock, then host leaf
// locks (screen buffer, trace writer, stdio, SDL). A leaf lock is never held across
// anything that takes this lock.
#pragma once

#include "kernel/types.h"

void KernelLock();
void KernelUnlock();

// True when the calling thread holds the lock (always false before the kernel runs).
bool KernelLockHeldByMe();

// Nesting depth of the lock as seen by the calling thread: 0 when it does not hold it.
i16 KernelLockNesting();

// Sets the kernel-running flag. Called once by start-up; later calls do nothing.
void SetKernelRunning();
bool IsKernelRunning();
// Tests of code that plain host threads use before the kernel runs: back to "not running"
// after an earlier test in the same process ran the kernel.
void ClearKernelRunningForTests();

// Called on the unlocking thread right after it left the lock to nesting 0. The scheduler
// installs its preemption point here; until then nothing runs.
using tKernelUnlockHook = void (*)();
void SetKernelUnlockHook(tKernelUnlockHook hook);

// For the scheduler only: leaves one level without running the unlock hook, because the
// caller hands the CPU over itself right afterwards.
void KernelUnlockWithoutHook();

// Scope guard for code that must hold the lock for a block.
class tKernelLockGuard {
public:
    tKernelLockGuard() { KernelLock(); }
    ~tKernelLockGuard() { KernelUnlock(); }
    tKernelLockGuard(const tKernelLockGuard&) = delete;
    tKernelLockGuard& operator=(const tKernelLockGuard&) = delete;
};
