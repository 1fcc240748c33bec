// CPU-time statistics per task number, measured at every task switch and interrupt
// enter and exit while the measurement switch is on.
//
// Each measurement adds the milliseconds since the previous one (times 1000, less 5000
// when that is 5000 or more) to the total and window counters of the given task number;
// every 1000 ms the window counters are published (slot 1 then holds the number of
// measurements of that window) and cleared. Task numbers of 25 and above are not
// counted.
#pragma once

#include "kernel/types.h"

inline constexpr u32 kCpuStatSlots = 25;

// Pure bookkeeping, so that tests can feed it times.
class tCpuStatistics {
public:
    void Account(u32 taskNumber, u32 nowMs);
    void Restart(u32 nowMs);

    u32 total[kCpuStatSlots] = {};
    u32 window[kCpuStatSlots] = {};
    u32 published[kCpuStatSlots] = {};
    u32 switchesInWindow = 0;

private:
    u32 previousMs_ = 0;
    u32 windowStartMs_ = 0;
};

// The measurement switch (also read by the trace's serial output switch).
void SetCpuMeasurement(bool on);
bool IsCpuMeasurementOn();
// Copies the published values (kCpuStatSlots entries).
void GetCpuStatistics(u32* published);

// Kernel calls (kernel lock held): account to a task number, or to the running task.
void CpuStatsAccount(u32 taskNumber);
void CpuStatsAccountCurrentTask();
void CpuStatsReset();
