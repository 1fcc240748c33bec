// The built-in alarms' rows: how long an alarm stays up by itself, and whether the model's
// first capability byte gates it. Titles are the alarm window's (AlarmTitleText).
#pragma once

#include "kernel/types.h"
#include "windows/alarm_window/alarm_window.h"

// A time-out of 0: the alarm stays until acknowledged.
inline constexpr u32 kUntilAcknowledged = 0;

struct tAlarmRow {
    u32 timeoutMs = kUntilAcknowledged;
    bool gated = false; // refused on a model whose first capability byte is 0
};

// The row of alarm 0..18; null for any other id.
const tAlarmRow* AlarmRow(u32 alarmId);
