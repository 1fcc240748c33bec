// Interrupts, preemption points and host waits.
//
// Every host thread that is not a task (the system timer, COM port readers, the GUI
// thread) enters firmware code only between InterruptEnter and InterruptExit, holding the
// kernel lock throughout. Entering waits, first come first served, until the running task
// reaches a preemption point; leaving may switch tasks.
#pragma once

#include "kernel/types.h"

// Waits for the CPU (not when the thread already holds it: a nested interrupt), takes
// the kernel lock, nesting + 1, clears the time-slice flag. The caller must not hold the
// kernel lock. Before the first task starts it waits for that.
void InterruptEnter();
// Nesting - 1; at the outermost exit the scheduler decides who runs next, the kernel lock
// is left completely and the CPU goes to the next waiting interrupt, else the current
// task.
void InterruptExit();
// True while the calling thread is inside InterruptEnter / InterruptExit.
bool IsInInterrupt();

// Lets a waiting interrupt run. Tasks call it in long loops (fills, blits, decoders, FAT
// walks, busy waits). Cheap when nothing waits; nothing on threads that are not tasks.
void PreemptionPoint();

// Runs a host wait (a sleep, slow host file I/O, joining a thread) without holding the
// CPU: the task stays current but others (interrupts) may run meanwhile; afterwards it
// waits until it may run again. Refused inside interrupts and under the kernel lock
// (false, `wait` not run).
bool HostWait(void (*wait)(void* arg), void* arg);

template <class F>
bool HostWait(F&& wait) {
    return HostWait([](void* f) { (*static_cast<F*>(f))(); }, static_cast<void*>(&wait));
}

// Sleeps the calling task for `ms` on the active clock through HostWait (the Idle task's
// sleep). On threads that are not tasks a plain sleep.
void TaskSleepMs(u32 ms);

// A kernel call made where it must not be (a blocking call inside an interrupt, a host
// wait under the kernel lock): traced, and in debug builds the process aborts unless a
// test turned that off. The call is then refused.
void ReportKernelMisuse(const char* what);
void SetAbortOnKernelMisuse(bool abort);
