/*
 * Routes the file-system lock through two replaceable function pointers, starting with a recursive
 * mutex so that one thread can nest entry points.
 */
#include "storage/fat/fat_lock.h"

#include <atomic>
#include <mutex>

namespace {

constinit std::recursive_mutex gFallbackLock;

void FallbackLock() { gFallbackLock.lock(); }
void FallbackUnlock() { gFallbackLock.unlock(); }

constinit std::atomic<tFatLockFn> gLock{FallbackLock};
constinit std::atomic<tFatLockFn> gUnlock{FallbackUnlock};

} // namespace

void FatSetFileSystemLock(tFatLockFn lock, tFatLockFn unlock) {
    // Swap only while the lock is free, or its holder releases a different one.
    gLock.store(lock ? lock : FallbackLock);
    gUnlock.store(unlock ? unlock : FallbackUnlock);
}

void FatLockFileSystem() { gLock.load()(); }
void FatUnlockFileSystem() { gUnlock.load()(); }
