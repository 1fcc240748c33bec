// The built-in alarms' rows: how long an alarm stays up by itself, whether the model's
// first capability byte gates it, and its family. Titles are the alarm window's
// (AlarmTitleText).
#pragma once

#include "kernel/types.h"
#include "windows/alarm_window/alarm_window.h"

// A time-out of 0: the alarm stays until acknowledged.
inline constexpr u32 kUntilAcknowledged = 0;

// The fish alarms (one per size class) are one alarm to the user: while one shows, a fish
// of any class only restarts its time-out, and after Exit they all stay quiet for that
// time-out, since the detector raises them again for every fish it finds.
enum class tAlarmFamily : u8 { kOwn, kFish };
inline constexpr u32 kAlarmFamilyCount = 2;

struct tAlarmRow {
    u32 timeoutMs = kUntilAcknowledged;
    bool gated = false; // refused on a model whose first capability byte is 0
    tAlarmFamily family = tAlarmFamily::kOwn;
};

// The row of alarm 0..18; null for any other id.
const tAlarmRow* AlarmRow(u32 alarmId);
