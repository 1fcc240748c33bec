/*
 * Keeps one atomic pointer to the clock in use; while it is null, readings and sleeps go to the
 * real clock.
 */
#include "kernel/clock.h"

#include <atomic>

namespace {

constinit std::atomic<tClock*> gActive{nullptr};

} // namespace

tClock& ActiveClock() {
    tClock* c = gActive.load(std::memory_order_acquire);
    return c ? *c : RealClock();
}

void SetActiveClock(tClock* clock) { gActive.store(clock, std::memory_order_release); }

u32 ClockMilliseconds() { return ActiveClock().NowMs(); }

void ClockSleepMs(u32 ms) {
    tClock& c = ActiveClock();
    c.SleepUntil(c.NowMs() + ms);
}

