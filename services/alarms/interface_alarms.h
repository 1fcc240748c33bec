// tInterfaceAlarms: the Alarms package's client calls.
#pragma once

#include "kernel/types.h"

class tInterfaceAlarms {
public:
    // Raises a built-in alarm with its title, tone sequence and time-out (posts only, so
    // any task or interrupt may call it).
    static void RaiseWithSound(u32 alarmId);
};
