// The clock's settings records: the clock mode (record 18) and the time zone with its
// daylight-saving rule (record 88), both instance 0.
#pragma once

#include "kernel/types.h"
#include "lib/time/calendar_rules.h"

class tSerialize;

inline constexpr u32 kClockSettingsRecord = 18;
inline constexpr u32 kTimeZoneRecord = 88;
inline constexpr u32 kDefaultTimeZone = 26;

struct tClockSettings {
    u16 mode = 1; // the time-of-day mode (time_of_day.h)
    u16 flag = 0;
};

struct tTimeZoneSettings {
    u32 zone = kDefaultTimeZone;
    tDaylightRule daylight;
};

// The default of the clock settings' flag, which follows a feature of the emulated
// model; start-up sets it before anything reads the clock settings.
void SetClockSettingsDefaultFlag(u16 flag);
tClockSettings DefaultClockSettings();

// Reads record 18; when it is missing, the defaults are returned and written back.
void LoadClockSettings(tClockSettings& out);
// Writes record 18 (saving to flash is the caller's choice); returns the write's code.
u32 SaveClockSettings(const tClockSettings& settings);
// Reads record 88; when it is missing, the defaults are returned (not written back).
void LoadTimeZone(tTimeZoneSettings& out);
u32 SaveTimeZone(const tTimeZoneSettings& settings);

// Stream forms: clock settings = two u16; time zone = u32 zone, then the rule.
tSerialize& operator<<(tSerialize& s, const tClockSettings& c);
tSerialize& operator>>(tSerialize& s, tClockSettings& c);
tSerialize& operator<<(tSerialize& s, const tTimeZoneSettings& z);
tSerialize& operator>>(tSerialize& s, tTimeZoneSettings& z);
