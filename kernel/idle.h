// The Idle task: priority 0, never blocks, runs only when no other task is ready. Each
// pass it answers WaitForIdle, notes that idle was reached, and sleeps 50 ms through
// HostWait, so an idle system uses no CPU.
#pragma once

#include "kernel/types.h"

inline constexpr u8 kIdlePriority = 0;
inline constexpr u32 kIdleStackBytes = 3000;
inline constexpr u32 kIdleSleepMs = 50;

// The task entry.
void IdleTask();

// Returns once every task of higher priority than Idle has blocked (the caller's
// included, by waiting here). Called by a task.
void WaitForIdle();

// Reads and clears the idle-reached flag (software-download pacing, the headless
// driver's idle step).
bool TakeIdleReached();
// The EventGenerator's activity monitor's own flag, set by the same Idle pass: reads and
// clears it, leaving the one above alone.
bool TakeIdleRanForActivity();

// Resets the idle event-flag group (mask 1) and the idle-wait flag, for tests.
void IdleResetForTests();
