// Tasks of the unit: the task control block and the task-name table.
//
// Every task runs on a host thread of its own, and exactly one task thread runs at a time:
// the thread that holds the CPU (cpu_token.h). Scheduling operations live in
// scheduler.h; interrupts and host waits in interrupt.h.
#pragma once

#include "kernel/heap_object.h"
#include "kernel/port/host_thread.h"
#include "kernel/types.h"

#include <condition_variable>

class tMutex;
class tTask;
struct tTaskList;

enum class tTaskState : u32 { Created = 0, Ready = 1, Running = 2, Blocked = 3, Delayed = 4, Ended = 5 };

// Why a blocked task waits.
enum : u32 { kWaitNone = 0, kWaitForMail = 1, kWaitForMutex = 2, kWaitForEventFlags = 3 };

// The host side of a task's claim on the CPU. Guarded by the CPU token's own lock.
struct tCpuSeat {
    std::condition_variable turn;
    tCpuSeat* nextPending = nullptr;
    tTask* task = nullptr;       // null for interrupt threads
    bool away = false;           // inside HostWait: current, but not using the CPU
    bool clockSleeping = false;  // away in a sleep on the virtual clock
    bool abandoned = false;      // dropped by a test reset: its thread leaves and is joined
    bool ended = false;          // the entry returned: the thread detached itself
};

class tTask : public tHeapObject {
public:
    using tEntry = void (*)();
    using tEntryWithArg = void (*)(void* arg);

    // Makes the task (state Created) and its host thread, which waits until the task is
    // first chosen to run. The stack buffer is not used on the host; only its size counts.
    tTask(u8 priority, tEntry entry, const void* stackBuffer, u32 stackBytes, const char* name);
    // The same for tools and tests whose entry takes an argument.
    tTask(u8 priority, tEntryWithArg entry, void* arg, u32 stackBytes, const char* name);

    tTask(const tTask&) = delete;
    tTask& operator=(const tTask&) = delete;

    // Task control blocks live in the firmware heap (null when it is exhausted) and are
    // never destroyed while the kernel runs.

    // Fields of the control block, touched by the kernel under the kernel lock.
    u32 hostThreadId = 0;
    u32 unusedWord = 0;
    u32 stackBytes = 0;
    tTaskState state = tTaskState::Created;
    u32 waitReason = kWaitNone;
    u8 priority = 0;       // effective priority used for scheduling
    u8 basePriority = 0;   // priority given at creation
    u8 targetPriority = 0; // where it returns after its last mutex
    i32 raiseCountdown = -1;
    u32 mutexesHeld = 0;
    tMutex* ownedMutexes = nullptr; // the mutexes it owns, through tMutex::nextOwned
    u32 delayTicks = 0;
    tTask* next = nullptr;
    tTask* prev = nullptr;
    u32 number = 0;

    const char* name = "";
    tTaskList* list = nullptr; // the kernel list the task is in, if any
    bool hasThread = false;    // false when the host refused the thread: never made ready
    tHostThreadHandle thread = 0;
    tCpuSeat seat;
    tTask* allNext = nullptr;  // every task made since the last reset

private:
    void Init(u8 priority, u32 stackBytes, const char* name);
    static void ThreadMain(void* self);

    tEntry entry_ = nullptr;
    tEntryWithArg entryWithArg_ = nullptr;
    void* arg_ = nullptr;
};

// The task-name table: entry 0 is "IRQ" (interrupt context); tasks are numbered 1, 2, ...
// in order of creation.
const char* GetTaskName(const tTask* task);
const char* GetTaskNameByNumber(u32 number);
// Name of whatever runs on the calling thread: the task's name, else "IRQ".
const char* CurrentContextName();
// Number of tasks made so far.
u32 TaskCount();

// An empty operation that task entries call with -1 before their loops (and the
// component registry with a component type); a place for a debugger's breakpoint.
void TaskLoopHook(i32 value);

// The task whose thread is calling, or null on any other thread.
tTask* ThisThreadTask();
