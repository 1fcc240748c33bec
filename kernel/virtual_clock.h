// The virtual clock: time moves only when a driver (a test, the headless emulator's
// script) advances it, and the system timer's passes run on the driver's thread, each
// after the system has run to idle. So runs on it are deterministic and faster than
// real time.
//
// Use: UseVirtualClock() before the kernel starts (time starts at 0), StartFirstTask,
// StartTimerThread (which only arms the pass schedule), then AdvanceVirtualTime. Tasks
// sleep on it through TaskSleepMs / HostWait, and a task asleep there counts as idle.
#pragma once

#include "kernel/types.h"

// Makes the virtual clock the active clock, at time 0.
void UseVirtualClock();
bool IsVirtualClockActive();

// Waits until no task or interrupt wants the CPU and the running task (if any) sleeps
// on the virtual clock. False when that did not happen within 20 s of host time.
bool RunUntilIdle();

// Moves time on in 5 ms steps; before each timer pass the system runs to idle. False
// (and time stops there) when it did not become idle in time.
bool AdvanceVirtualTime(u32 ms);
// The same without waiting for idle: for tasks that never block (busy loops with
// preemption points). Each pass waits only for the CPU.
void AdvanceVirtualTimeWhileBusy(u32 ms);

// Back to the real clock; every sleeper is woken. Test reset.
void VirtualClockResetForTests();
