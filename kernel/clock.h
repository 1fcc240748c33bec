// The system's millisecond clock.
//
// One monotonic clock counts milliseconds since process start as a u32; compare two
// readings only through their signed 32-bit difference (ClockReached). Tests and the
// headless emulator replace the real clock with the virtual clock (virtual_clock.h),
// which the timer passes and the sleeps of tasks follow too.
#pragma once

#include "kernel/types.h"

class tClock {
public:
    virtual u32 NowMs() = 0;
    // Returns once the clock has reached the deadline (at once when it already has).
    virtual void SleepUntil(u32 deadlineMs) = 0;

protected:
    ~tClock() = default;
};

// The clock in use: the real one unless a test or the headless emulator chose another.
tClock& ActiveClock();
// Chooses the clock. Only before the kernel starts (or after a test reset).
void SetActiveClock(tClock* clock);
// The real monotonic clock, the host's (kernel/port/host_clock.cpp).
tClock& RealClock();

// Microseconds of the real clock on the same time line as its milliseconds (for
// measuring the timer's lateness).
u64 RealClockMicroseconds();

// Milliseconds of the active clock.
u32 ClockMilliseconds();
// Host sleeps on the active clock. A task sleeps through HostWait (interrupt.h) so that
// the CPU is free meanwhile.
void ClockSleepMs(u32 ms);

// True when the clock value `now` is at or past `deadline` (wrap-safe).
inline bool ClockReached(u32 now, u32 deadline) { return i32(now - deadline) >= 0; }
