// Host threads for the kernel: task threads, the system timer thread and test helpers.
//
// The only file of the kernel that talks to the host's thread interface. Stacks are at
// least 256 KiB (1 MiB under sanitizers) whatever the caller asks for, and threads carry
// the given name (cut to 15 bytes) so that debuggers and top show it.
#pragma once

#include "kernel/types.h"

using tHostThreadMain = void (*)(void* arg);

// Smallest host stack a kernel thread gets.
u32 MinimumHostStackBytes();

// Task threads: started joinable; a thread whose task ended detaches itself, one that a
// test reset abandoned is joined by the reset. 0 is no thread.
using tHostThreadHandle = unsigned long;
bool StartTaskHostThread(const char* name, u32 stackBytes, tHostThreadMain main, void* arg,
                         tHostThreadHandle* handle);
void JoinHostThread(tHostThreadHandle handle);
void DetachThisHostThread();

// A thread that its starter joins (the timer thread, test helpers).
class tJoinableHostThread {
public:
    tJoinableHostThread() = default;
    ~tJoinableHostThread();
    tJoinableHostThread(const tJoinableHostThread&) = delete;
    tJoinableHostThread& operator=(const tJoinableHostThread&) = delete;

    bool Start(const char* name, u32 stackBytes, tHostThreadMain main, void* arg);
    // Waits for the thread's end; nothing when it was never started.
    void Join();
    bool IsRunning() const { return started_; }

private:
    unsigned long handle_ = 0;
    bool started_ = false;
};

// Test support: the next thread start fails as if the host had no resources left.
void FailNextHostThreadStartForTests();
