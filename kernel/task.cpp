#include "kernel/task.h"

#include "kernel/cpu_token.h"
#include "kernel/interrupt.h"
#include "kernel/kernel_lock.h"
#include "kernel/port/host_thread.h"
#include "kernel/scheduler.h"
#include "kernel/scheduler_internal.h"
#include "kernel/trace.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// The task-name table. Names are the texts given at creation (they outlive the task).
constexpr u32 kTaskNameSlots = 256;
constinit const char* gTaskNames[kTaskNameSlots] = {"IRQ"};
constinit u32 gTaskCounter = 0;

constinit thread_local tTask* tlTask = nullptr;
// Where an abandoned task thread goes: the end of its thread function.
constinit thread_local std::jmp_buf* tlThreadEnd = nullptr;

} // namespace

u32 TaskTableAdd(tTask* task) {
    tKernelLockGuard lock;
    u32 number = ++gTaskCounter;
    if (number < kTaskNameSlots) gTaskNames[number] = task->name;
    return number;
}

void TaskTableReset() {
    tKernelLockGuard lock;
    for (u32 i = 1; i < kTaskNameSlots; ++i) gTaskNames[i] = nullptr;
    gTaskCounter = 0;
}

tTask::tTask(u8 prio, tEntry entry, const void* stackBuffer, u32 stack, const char* taskName)
    : entry_(entry) {
    // The unit's tasks lose the bytes needed to align an unaligned stack buffer.
    if (reinterpret_cast<uintptr_t>(stackBuffer) % 8 != 0 && stack >= 8) stack -= 8;
    Init(prio, stack, taskName);
}

tTask::tTask(u8 prio, tEntryWithArg entry, void* arg, u32 stack, const char* taskName)
    : entryWithArg_(entry), arg_(arg) {
    Init(prio, stack, taskName);
}

void tTask::Init(u8 prio, u32 stack, const char* taskName) {
    stackBytes = stack;
    priority = basePriority = targetPriority = prio;
    name = taskName ? taskName : "";
    number = TaskTableAdd(this);
    CpuRegisterTask(this);
    hasThread = StartTaskHostThread(name, stackBytes, &tTask::ThreadMain, this, &thread);
    if (!hasThread) DbgPrintf("Task %s: no host thread", name);
}

void tTask::ThreadMain(void* self) {
    auto* task = static_cast<tTask*>(self);
    tlTask = task;
    std::jmp_buf end;
    if (setjmp(end) != 0) return; // abandoned by a test reset, which joins this thread
    tlThreadEnd = &end;
    if (!CpuWaitFirstTurn(task)) return; // dropped by a test reset before it ran
    if (task->entryWithArg_) task->entryWithArg_(task->arg_);
    else if (task->entry_) task->entry_();
    TaskExit();
}

const char* GetTaskName(const tTask* task) { return task ? task->name : gTaskNames[0]; }

const char* GetTaskNameByNumber(u32 number) {
    if (number >= kTaskNameSlots) return nullptr;
    return gTaskNames[number];
}

const char* CurrentContextName() {
    if (IsInInterrupt() || !tlTask) return gTaskNames[0];
    return tlTask->name;
}

u32 TaskCount() {
    tKernelLockGuard lock;
    return gTaskCounter;
}

void TaskLoopHook(i32 value) {
    // Deliberately empty; keeps the call from being folded away.
    asm volatile("" : : "r"(value) : "memory");
}

tTask* ThisThreadTask() { return tlTask; }

void LeaveAbandonedTaskThread() {
    if (!tlThreadEnd) {
        std::fputs("LeaveAbandonedTaskThread outside a task thread\n", stderr);
        std::abort();
    }
    std::longjmp(*tlThreadEnd, 1);
}
