// The scheduler: ready, blocked and delayed lists in priority order, task switches,
// delays, the 100 ms scheduler tick and temporary priority raises.
//
// Rules: a larger priority number runs first; a task that becomes ready takes over only
// from a running task of strictly lower priority and otherwise queues behind the ready
// tasks of its own priority; the 100 ms tick lets equal priorities take turns at the
// timer's interrupt exit. Outside interrupts switches happen only inside kernel calls;
// inside interrupts only at the outermost InterruptExit.
#pragma once

#include "kernel/task.h"

// Makes `task` current and lets it run. Called once by start-up (after
// SetKernelRunning); tasks made ready before wait in the ready queue.
void StartFirstTask(tTask* task);
bool IsKernelStarted();

// The running task (null before start-up, or when every task waits and there is no Idle
// task).
tTask* CurrentTask();

// Makes a new task ready; switches to it at once only when its priority is strictly
// above the running task's and the caller is that task outside an interrupt.
void MakeTaskReady(tTask* task);

// Delays the running task by ms / 100 scheduler ticks (truncated); 0 ticks only lets a
// higher-priority ready task run. Refused inside interrupts.
void TaskDelay(u32 ms);

// The following take one level of the kernel lock from the caller and leave it.
// Reschedule: switches when the first ready task's priority is above the running
// task's; inside an interrupt the switch waits for the interrupt exit.
void Reschedule();
// Blocks the running task with a wait reason (kWaitForMail, ...). False (lock left, not
// blocked) when the caller is not the running task or holds a further level of the lock.
bool BlockCurrentTask(u32 reason);
// Makes a blocked task ready and reschedules.
void WakeBlockedTask(tTask* task);

// With the kernel lock held and kept: a blocked task leaves the blocked list for the
// ready queue; the caller reschedules later.
void ReadyBlockedTask(tTask* task);
// With the kernel lock held: true when the running task may block here.
bool CanBlockCurrentTask();
// With the kernel lock held: changes a task's effective priority, keeping the list it
// is in sorted.
void SetEffectivePriority(tTask* task, u8 priority);

// Ends the calling task (its entry returned); the next ready task runs.
void TaskExit();

// Runs the calling task at `priority` for `durationMs` (0xFFFFFFFF: until
// EndTemporaryPriority). Held mutexes delay the change until the last is released.
void RaisePriorityTemporarily(u8 priority, u32 durationMs);
void EndTemporaryPriority();
// Tasks with a timed raise running (for tests and the system information window).
u32 RaisedTaskCount();

// The 100 ms tick, inside the timer's interrupt: raise countdowns, delays, time slice.
void SchedulerTick();

// Test support: parks every task thread for good and empties the kernel (lists, task
// numbers, mailboxes, flags, hooks), so that the next test starts from scratch. Call
// from a thread that is not a task, with no interrupt of yours in progress.
void KernelResetForTests();
