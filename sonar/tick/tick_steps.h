// The arithmetic steps of the 50 ms sonar tick, free of the server: the column countdown,
// the sensitivity limits after the automatic step and the sub-index hold.
#pragma once

#include "kernel/types.h"
#include "sonar/records/sonar_records.h"
#include "sonar/tick/ping_row.h"

inline constexpr i32 kMaxTickElapsedMs = 100;

struct tTickCountdown {
    i32 countdown = 0; // milliseconds until the next column
    u32 lastTime = 0;  // millisecond clock at the previous tick
};

// Counts the time since the previous tick (cut to 0..100 ms, so a late tick never makes
// up lost columns) off the countdown. When it runs out the countdown is topped up by the
// interval (or set to it when still negative) and the result is true: post a column.
bool StepCountdown(tTickCountdown& state, u32 now, u32 interval);

// After the automatic sensitivity step of channel c (0 or 1): with automatic sensitivity
// on, channel c's sensitivities follow the measured one plus their offsets (within the
// floor..100); otherwise the offsets follow the sensitivities. Offsets are signed 16-bit
// values in the record's u16 words. A channel outside 0..1 changes nothing.
void UpdateSensitivityLimits(tSonarRecord77& limits, u32 channel, bool automatic,
                             const tPingRow& row);

// While the hold byte is clear the held sub-index follows the row; while it is set the
// row takes the held one.
void HoldSubIndex(u8 hold, u32& heldSubIndex, tPingRow& row);
