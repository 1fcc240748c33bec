// The shallow-water alarm: record 9's first flag switches it on and its first value is the
// depth below the surface (feet) under which the boat is in shallow water. The watch is
// raised when the depth is under that depth (at once when it already is as the alarm is
// switched on or its depth changed), then again only after the depth has come back above
// it by its hysteresis. No reading counts while the sonar is stopped or the depth is not
// known.
#pragma once

#include "kernel/types.h"

struct tAlarmSettings;

// The built-in alarm it raises ("Shallow Water").
inline constexpr u32 kShallowAlarmId = 0;
inline constexpr u8 kShallowAlarmFlagBit = 0x01;
// The share of the set depth by which the depth must come back above it.
inline constexpr f32 kShallowAlarmHysteresis = 0.05f;

struct tShallowAlarmReading {
    bool enabled = false;
    f32 limitFeet = 0;
    bool sonarRunning = false;
    bool depthKnown = false;
    f64 depthFeet = 0; // below the surface
};

// The switch and the depth as record 9 holds them (the other fields of the reading left).
tShallowAlarmReading ShallowAlarmSetting(const tAlarmSettings& record);

class tShallowAlarmWatch {
public:
    // True when this reading raises the alarm.
    bool Update(const tShallowAlarmReading& reading);

private:
    bool armed_ = true;
    bool enabled_ = false;
    f32 limitFeet_ = 0;
};
