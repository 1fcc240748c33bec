/*
 * Keeps a seconds count with a millisecond remainder under the kernel lock, and hands out sequence
 * numbers from a separate lock-free atomic.
 */
#include "lib/time/time_counter.h"

#include <atomic>

#include "kernel/kernel_lock.h"

u32 tSecondsCounter::Get() const {
    tKernelLockGuard lock;
    return seconds_;
}

u32 tSecondsCounter::GetMilliseconds() const {
    tKernelLockGuard lock;
    return milliseconds_;
}

void tSecondsCounter::Set(u32 seconds) {
    tKernelLockGuard lock;
    seconds_ = seconds;
    milliseconds_ = 0;
}

void tSecondsCounter::AddMilliseconds(u32 ms) {
    tKernelLockGuard lock;
    // The 64-bit sum cannot wrap. 900 + 250 = 1150 carries one second and leaves 150.
    const u64 total = static_cast<u64>(milliseconds_) + ms;
    seconds_ += static_cast<u32>(total / 1000);
    milliseconds_ = static_cast<u32>(total % 1000);
}

namespace {
constinit std::atomic<u32> gSequenceNumber{0};
}

// Relaxed order keeps the increment atomic but orders no other memory.
u32 NextSequenceNumber() { return gSequenceNumber.fetch_add(1, std::memory_order_relaxed); }
