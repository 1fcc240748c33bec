// The re-entrant lock of a server that tasks and plain host threads both use (the settings
// store and its flash image, the graphics server).
//
// Once the kernel runs it is a task mutex (tasks run one at a time; a task waiting for it
// gives up the processor). Before that, and in tools and tests that use the server from
// plain host threads, a host lock serves, since a task mutex only counts then.
#pragma once

#include "kernel/kernel_lock.h"
#include "kernel/mutex.h"

#include <mutex>

class tServerMutex {
public:
    void Lock() {
        if (IsKernelRunning()) {
            task_.Lock();
        } else {
            host_.lock();
        }
    }
    void Unlock() {
        if (IsKernelRunning()) {
            task_.Unlock();
        } else {
            host_.unlock();
        }
    }

private:
    tMutex task_;
    std::recursive_mutex host_;
};

class tServerLockGuard {
public:
    explicit tServerLockGuard(tServerMutex& m) : m_(m) { m_.Lock(); }
    ~tServerLockGuard() { m_.Unlock(); }
    tServerLockGuard(const tServerLockGuard&) = delete;
    tServerLockGuard& operator=(const tServerLockGuard&) = delete;

private:
    tServerMutex& m_;
};
