// The Alarms package's own messages (package 2).
#pragma once

#include "kernel/message.h"
#include "kernel/types.h"

inline constexpr u32 kAlarmsPackageId = 2;

enum : u16 {
    kMsgALRaise = 0,
    kMsgALAcknowledge = 1,
};

class tMsgALRaise : public tMessage {
public:
    explicit tMsgALRaise(u32 alarmId) : tMessage(kAlarmsPackageId, kMsgALRaise), alarmId(alarmId) {}
    u32 alarmId;
};

// Acknowledges the alarm if it is still active (the top alarm when Exit was pressed).
class tMsgALAcknowledge : public tMessage {
public:
    explicit tMsgALAcknowledge(u32 alarmId) : tMessage(kAlarmsPackageId, kMsgALAcknowledge), alarmId(alarmId) {}
    u32 alarmId;
};
