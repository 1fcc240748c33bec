// The active alarms in the order they were raised (the last raised on top), each with the
// cookie of its pending time-out. The alarm windows stand in the same order on the
// GroupManager's stack, so the top alarm is the one whose window takes Exit.
#pragma once

#include "kernel/types.h"
#include "windows/alarm_window/alarm_window.h"

inline constexpr u16 kNoTimeoutCookie = 0;
inline constexpr i32 kNoAlarm = -1;

class tAlarmStack {
public:
    u32 Count() const { return count_; }
    bool IsActive(u32 alarmId) const { return Find(alarmId) >= 0; }
    // The alarm on top, kNoAlarm when none is active.
    i32 Top() const { return count_ > 0 ? i32(entries_[count_ - 1].id) : kNoAlarm; }
    // The alarm at a place, 0 the bottom.
    u32 At(u32 index) const { return entries_[index].id; }

    // Puts an alarm on top; false when it is active already or not a built-in id.
    bool Push(u32 alarmId);
    // Takes an alarm out wherever it stands; false when it was not active.
    bool Remove(u32 alarmId);

    u16 Cookie(u32 alarmId) const;
    void SetCookie(u32 alarmId, u16 cookie);
    // The alarm whose pending time-out has the cookie, kNoAlarm when none has.
    i32 FindByCookie(u16 cookie) const;

    void Clear() { count_ = 0; }

private:
    struct tEntry {
        u8 id = 0;
        u16 cookie = kNoTimeoutCookie;
    };
    i32 Find(u32 alarmId) const;

    tEntry entries_[kAlarmCount];
    u32 count_ = 0;
};
