// The re-entrant lock of the settings store and of its flash image.
//
// Once the kernel runs it is a task mutex (tasks run one at a time; a task waiting for it
// gives up the processor). Before that, and in tools and tests that use the store from
// plain host threads, a host lock serves, since a task mutex only counts then.
#pragma once

#include "kernel/kernel_lock.h"
#include "kernel/mutex.h"

#include <mutex>

class tStorageMutex {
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

class tStorageLockGuard {
public:
    explicit tStorageLockGuard(tStorageMutex& m) : m_(m) { m_.Lock(); }
    ~tStorageLockGuard() { m_.Unlock(); }
    tStorageLockGuard(const tStorageLockGuard&) = delete;
    tStorageLockGuard& operator=(const tStorageLockGuard&) = delete;

private:
    tStorageMutex& m_;
};
