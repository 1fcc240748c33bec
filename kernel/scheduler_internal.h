// Scheduler state shared by the kernel's own files (interrupts, timer, statistics).
#pragma once

#include "kernel/task.h"

// The decision of the outermost InterruptExit (kernel lock held): the first ready task
// takes over when its priority is higher, or equal while the time-slice flag is set.
void SchedulerDecideAtInterruptExit();
// With the kernel lock held: true when an interrupt exit now would switch tasks (or serve
// a switch a task owes).
bool SchedulerWouldSwitchAtInterruptExit();
// Interrupt enter clears the time-slice flag; the scheduler tick sets it.
void SchedulerClearTimeSlice();
// Runs `work` as interrupt code on the calling thread (not a task, not in an interrupt)
// without taking the CPU: under the kernel lock, counted as inside an interrupt, the
// time-slice flag cleared as at InterruptEnter. A running task goes on meanwhile. True
// when afterwards the scheduler would switch (work readied a task that takes over): the
// caller then makes an interrupt whose exit decides.
bool RunInterruptWorkWithoutCpu(void (*work)());
// Runs a switch that an earlier kernel call could not make (its caller held a further
// level of the kernel lock, or was not the running task). Called at the running task's
// preemption points.
void SchedulerServeDeferred();
// Notes that the running task owes a reschedule at its next preemption point.
void SchedulerOweSwitch();
// Registers a task in the task-name table; returns its number.
u32 TaskTableAdd(tTask* task);
// Test reset of the task table and of the scheduler's lists and flags.
void TaskTableReset();
void SchedulerResetForTests();
// A task thread that a test reset abandoned leaves its task's frames for the end of its
// thread function (without running their destructors: the whole unit is being thrown
// away), so that the reset can join it. Called without the kernel lock or the CPU lock.
[[noreturn]] void LeaveAbandonedTaskThread();
