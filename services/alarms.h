// Alarms (package 2, no task of its own). For now: the switch that lets alarms sound,
// cleared by start-up for the factory test start modes; the package itself is a
// placeholder.
#pragma once

#include "host/startup/package_row.h"

inline constexpr u32 kAlarmsPackageId = 2;

class tPackageAlarms {
public:
    static void SetAlarmsOn(bool on);
    static bool AlarmsOn();
    // Raises a built-in alarm. Until the alarm windows and tones exist, only traced
    // ("alarm N raised").
    static void Raise(u32 alarmId);
};

void AlarmsEntry(tPackageStartRecord& record);
