/*
 * Charges elapsed time to task numbers in one shared object, gStats. Readers get only the last
 * completed window, copied under the kernel lock, never the counters still being filled. Switching
 * measurement on restarts the times, so the period while it was off is charged to nobody.
 */
#include "kernel/cpu_stats.h"

#include "kernel/clock.h"
#include "kernel/kernel_lock.h"
#include "kernel/scheduler.h"

#include <atomic>
#include <cstring>

void tCpuStatistics::Account(u32 taskNumber, u32 nowMs) {
    u32 elapsed = (nowMs - previousMs_) * 1000;
    previousMs_ = nowMs;
    // A gap of 7 ms gives 7000 and counts as 2000, while 4 ms stays 4000.
    if (elapsed >= 5000) elapsed -= 5000;
    if (taskNumber < kCpuStatSlots) {
        total[taskNumber] += elapsed;
        window[taskNumber] += elapsed;
        // A task measured without any time passing still shows 1, so a zero slot (slot 1 aside)
        // means no measurement in that window.
        if (window[taskNumber] == 0) window[taskNumber] = 1;
    }
    ++switchesInWindow;
    if (nowMs - windowStartMs_ >= 1000) {
        std::memcpy(published, window, sizeof published);
        std::memset(window, 0, sizeof window);
        published[1] = switchesInWindow;
        switchesInWindow = 0;
        windowStartMs_ = nowMs;
    }
}

void tCpuStatistics::Restart(u32 nowMs) {
    *this = tCpuStatistics{};
    previousMs_ = windowStartMs_ = nowMs;
}

namespace {
constinit tCpuStatistics gStats;
constinit std::atomic<bool> gMeasuring{false};
} // namespace

void SetCpuMeasurement(bool on) {
    tKernelLockGuard lock;
    // Switching on again while already on keeps the running counters.
    if (on && !gMeasuring.load()) gStats.Restart(ClockMilliseconds());
    gMeasuring.store(on);
}

bool IsCpuMeasurementOn() { return gMeasuring.load(); }

void GetCpuStatistics(u32* out) {
    tKernelLockGuard lock;
    std::memcpy(out, gStats.published, sizeof gStats.published);
}

void CpuStatsAccount(u32 taskNumber) {
    if (!gMeasuring.load(std::memory_order_relaxed)) return;
    gStats.Account(taskNumber, ClockMilliseconds());
}

void CpuStatsAccountCurrentTask() {
    if (!gMeasuring.load(std::memory_order_relaxed)) return;
    tTask* t = CurrentTask();
    CpuStatsAccount(t ? t->number : 0);
}

void CpuStatsReset() {
    tKernelLockGuard lock;
    gMeasuring.store(false);
    gStats = tCpuStatistics{};
}
