#include "kernel/clock.h"

#include "kernel/global_object.h"
#include "kernel/kernel_globals.h"

#include <chrono>
#include <thread>

namespace {

using tSteady = std::chrono::steady_clock;

class tRealClock final : public tClock {
public:
    tRealClock() : start_(tSteady::now()) {}
    u32 NowMs() override {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(tSteady::now() - start_);
        return static_cast<u32>(ms.count());
    }
    void SleepUntil(u32 deadlineMs) override {
        // The deadline is absolute, so the sleep does not drift with the time spent
        // before it; the truncation to u32 only matters after 49 days.
        u32 now = NowMs();
        if (ClockReached(now, deadlineMs)) return;
        u64 target = u64(now) + u32(deadlineMs - now);
        std::this_thread::sleep_until(start_ + std::chrono::milliseconds(target));
    }

    u64 NowUs() {
        auto us = std::chrono::duration_cast<std::chrono::microseconds>(tSteady::now() - start_);
        return static_cast<u64>(us.count());
    }

private:
    tSteady::time_point start_;
};

// Built by the first entry of the initializer list, so that "since process start" holds
// for every later reader.
constinit tGlobal<tRealClock> gReal{"real clock"};
inline tRealClock& Real() { return *gReal; }

} // namespace

void BuildRealClock() { gReal.Build(); }

tClock& RealClock() { return Real(); }

u64 RealClockMicroseconds() { return Real().NowUs(); }
