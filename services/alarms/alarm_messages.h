// The Alarms package's own messages (package 2).
#pragma once

#include "kernel/message.h"
#include "kernel/types.h"

inline constexpr u32 kAlarmsPackageId = 2;

enum : u16 {
    kMsgALRaise = 0,
    kMsgALAcknowledge = 1,
};

// Each carries the clock (ms) when it was posted: a raise is judged by when its cause was
// found, not by when the package came round to it.
class tMsgALRaise : public tMessage {
public:
    tMsgALRaise(u32 alarmId, u32 atMs) : tMessage(kAlarmsPackageId, kMsgALRaise), alarmId(alarmId), atMs(atMs) {}
    u32 alarmId;
    u32 atMs;
};

// Acknowledges the alarm if it is still active (the top alarm when Exit was pressed).
class tMsgALAcknowledge : public tMessage {
public:
    tMsgALAcknowledge(u32 alarmId, u32 atMs)
        : tMessage(kAlarmsPackageId, kMsgALAcknowledge), alarmId(alarmId), atMs(atMs) {}
    u32 alarmId;
    u32 atMs;
};
