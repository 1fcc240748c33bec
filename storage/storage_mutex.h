// The re-entrant lock of the settings store and of its flash image.
//
// Held by one task at a time, re-entrant for its owner. It stands in for the kernel's
// task mutex until tasks run on the emulated kernel; the interface is the same
// (Lock/Unlock), so the change stays inside this file.
#pragma once

#include <mutex>

class tStorageMutex {
public:
    void Lock() { mutex_.lock(); }
    void Unlock() { mutex_.unlock(); }

private:
    std::recursive_mutex mutex_;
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
