#include "storage/fat/fat_lock.h"

#include <atomic>
#include <mutex>

namespace {

std::recursive_mutex gFallbackLock;

void FallbackLock() { gFallbackLock.lock(); }
void FallbackUnlock() { gFallbackLock.unlock(); }

std::atomic<tFatLockFn> gLock{FallbackLock};
std::atomic<tFatLockFn> gUnlock{FallbackUnlock};

} // namespace

void FatSetFileSystemLock(tFatLockFn lock, tFatLockFn unlock) {
    gLock.store(lock ? lock : FallbackLock);
    gUnlock.store(unlock ? unlock : FallbackUnlock);
}

void FatLockFileSystem() { gLock.load()(); }
void FatUnlockFileSystem() { gUnlock.load()(); }
