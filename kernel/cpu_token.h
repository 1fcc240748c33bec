// The CPU token: the one thing that makes exactly one task thread (or one interrupt
// thread) run firmware code at a time.
//
// The CPU is owned by the current task's thread, by one interrupt thread, or by nobody.
// Whoever gives it up hands it on: first to the longest-waiting interrupt, else to the
// current task unless that task is away in a host wait, else to nobody. A thread that
// wants it waits on its own condition variable; nothing ever spins.
//
// The token has its own leaf lock, taken inside the kernel lock or alone, never around
// anything that takes the kernel lock. Kernel-internal: firmware calls interrupt.h and
// scheduler.h instead.
#pragma once

#include "kernel/task.h"

// Records a new task so that a test reset can find its thread.
void CpuRegisterTask(tTask* task);

// Makes `task` the current task as the scheduler decided (kernel lock held).
void CpuSetCurrent(tTask* task);

// Starts the kernel: `first` becomes current and gets the CPU; interrupts that waited
// for the kernel to start may now queue for it.
void CpuStart(tTask* first);
bool CpuStarted();

// A task thread's first wait: until its task is current and it holds the CPU.
// False when the task was abandoned by a test reset (the thread must then end).
bool CpuWaitFirstTurn(tTask* me);

// The current task's thread hands the CPU on after the scheduler chose another current
// task (or none) and waits until `me` is current again and holds the CPU.
void CpuSwitchAway(tTask* me);
// The ending task's last hand-over; the thread ends afterwards. True when the thread
// should detach itself; false when a test reset abandoned the task and joins the thread.
bool CpuLeaveForGood(tTask* me);

// Preemption point: when an interrupt waits, hands the CPU over and waits for it back.
void CpuYieldToInterrupts(tTask* me);
// True when an interrupt thread waits for the CPU (a cheap atomic test).
bool CpuInterruptPending();

// Host waits: the task stays current but frees the CPU, then takes it back once it is
// current again and nobody else holds it.
void CpuStepAway(tTask* me);
void CpuStepBack(tTask* me);

// Interrupt threads: wait (first come, first served) for the CPU, and hand it on.
// Before the kernel started the wait lasts until it does.
void CpuAcquireForInterrupt(tCpuSeat* seat);
void CpuReleaseFromInterrupt(tCpuSeat* seat);
bool CpuOwnedBy(const tCpuSeat* seat);

// Hands the CPU to the current task when nobody holds it (after a thread that does not
// hold the CPU chose a current task).
void CpuKick();

// Virtual clock support: a task away in a sleep on the virtual clock counts as idle.
void CpuSetClockSleeping(tTask* task, bool sleeping);
// Waits until nobody holds or wants the CPU and the current task (if any) sleeps on the
// virtual clock. False after `realTimeoutMs` of host time.
bool CpuWaitQuiescent(u32 realTimeoutMs);

// Test reset: takes the CPU like an interrupt, abandons every task (each waiting thread
// leaves its task's frames and ends) and joins those threads. Call with the virtual
// clock's sleepers woken and no task thread in a host wait that never ends. Returns the
// forgotten tasks (linked by allNext): the caller resets the rest of the kernel, whose
// lists may still link them, then frees them with CpuFreeTasksForTests.
tTask* CpuResetForTests();
void CpuFreeTasksForTests(tTask* tasks);
