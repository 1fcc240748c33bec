/*
 * Keeps the active alarms in a fixed array, oldest first, with no id in it twice.
 */
#include "services/alarms/alarm_stack.h"

i32 tAlarmStack::Find(u32 alarmId) const {
    for (u32 i = 0; i < count_; ++i)
        if (entries_[i].id == alarmId) return i32(i);
    return -1;
}

bool tAlarmStack::Push(u32 alarmId) {
    if (alarmId >= kAlarmCount || IsActive(alarmId) || count_ >= kAlarmCount) return false;
    entries_[count_++] = tEntry{u8(alarmId), kNoTimeoutCookie};
    return true;
}

bool tAlarmStack::Remove(u32 alarmId) {
    const i32 at = Find(alarmId);
    if (at < 0) return false;
    // Closes the gap and keeps the order: taking 5 out of 2, 5, 9 leaves 2, 9 with 9 still on top.
    for (u32 i = u32(at) + 1; i < count_; ++i) entries_[i - 1] = entries_[i];
    --count_;
    return true;
}

u16 tAlarmStack::Cookie(u32 alarmId) const {
    const i32 at = Find(alarmId);
    return at >= 0 ? entries_[at].cookie : kNoTimeoutCookie;
}

void tAlarmStack::SetCookie(u32 alarmId, u16 cookie) {
    const i32 at = Find(alarmId);
    if (at >= 0) entries_[at].cookie = cookie;
}

i32 tAlarmStack::FindByCookie(u16 cookie) const {
    // Entries without a time-out hold this value too, so a search for it would find an alarm that
    // waits for nothing.
    if (cookie == kNoTimeoutCookie) return kNoAlarm;
    for (u32 i = 0; i < count_; ++i)
        if (entries_[i].cookie == cookie) return entries_[i].id;
    return kNoAlarm;
}
