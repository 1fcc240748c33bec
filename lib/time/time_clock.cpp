#include "lib/time/time_clock.h"

#include <atomic>

#include "kernel/clock.h"

namespace {
constexpr u64 kUnset = ~u64{0};
constinit std::atomic<u64> gStartTick{kUnset};
} // namespace

u32 GetMilliseconds() {
    const u32 now = ClockMilliseconds();
    u64 start = gStartTick.load(std::memory_order_acquire);
    if (start == kUnset) {
        // The first caller sets the start; a racing caller takes the winner's value.
        u64 expected = kUnset;
        if (gStartTick.compare_exchange_strong(expected, now, std::memory_order_acq_rel)) {
            start = now;
        } else {
            start = expected;
        }
    }
    return now - static_cast<u32>(start);
}
