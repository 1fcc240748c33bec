#include "kernel/kernel_lock.h"

#include "kernel/trace.h"

#include <atomic>
#include <mutex>
#include <type_traits>

namespace {

// A distinct address per thread identifies the owner without calling into the host.
constinit thread_local char tlThreadTag;

struct tKernelLockState {
    std::mutex mutex;
    std::atomic<const void*> owner{nullptr};
    i16 nesting = 0; // touched only by the owner
    std::atomic<bool> running{false};
    std::atomic<tKernelUnlockHook> unlockHook{nullptr};
};

// Constant-initialised and trivially destructible, so that threads still running at
// process exit can use the lock safely.
static_assert(std::is_trivially_destructible_v<tKernelLockState>);
constinit tKernelLockState gLock;

inline tKernelLockState& L() { return gLock; }

} // namespace

void KernelLock() {
    tKernelLockState& l = L();
    if (!l.running.load(std::memory_order_acquire)) return;
    if (l.owner.load(std::memory_order_relaxed) == &tlThreadTag) {
        if (l.nesting == INT16_MAX) {
            DbgPrintf("KernelLock: nesting overflow");
            return;
        }
        ++l.nesting;
        return;
    }
    l.mutex.lock();
    l.owner.store(&tlThreadTag, std::memory_order_relaxed);
    l.nesting = 1;
}

namespace {

// Leaves one level; true when the lock was left completely.
bool LeaveOneLevel() {
    tKernelLockState& l = L();
    if (!l.running.load(std::memory_order_acquire)) return false;
    if (l.owner.load(std::memory_order_relaxed) != &tlThreadTag) {
        DbgPrintf("KernelUnlock: lock not held by this thread");
        return false;
    }
    if (--l.nesting > 0) return false;
    l.owner.store(nullptr, std::memory_order_relaxed);
    l.mutex.unlock();
    return true;
}

} // namespace

void KernelUnlockWithoutHook() { LeaveOneLevel(); }

void KernelUnlock() {
    if (!LeaveOneLevel()) return;
    if (tKernelUnlockHook hook = L().unlockHook.load(std::memory_order_acquire)) hook();
}

bool KernelLockHeldByMe() {
    return L().owner.load(std::memory_order_relaxed) == &tlThreadTag;
}

i16 KernelLockNesting() {
    return KernelLockHeldByMe() ? L().nesting : 0;
}

void SetKernelRunning() { L().running.store(true, std::memory_order_release); }

bool IsKernelRunning() { return L().running.load(std::memory_order_acquire); }

void ClearKernelRunningForTests() { L().running.store(false, std::memory_order_release); }

void SetKernelUnlockHook(tKernelUnlockHook hook) {
    L().unlockHook.store(hook, std::memory_order_release);
}
