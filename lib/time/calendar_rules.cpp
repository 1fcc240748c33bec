/*
 * Turns a weekday or fixed-day rule into a calendar time, and decides from two such rules whether
 * a date falls in daylight-saving time. DaylightOffset evaluates both rules in the date's own year
 * and compares them with the date's seconds. RuleTime works in whole days and converts to clamped
 * seconds only at its end.
 */
#include "lib/time/calendar_rules.h"

#include "lib/serialize/serialize.h"

namespace {

constexpr i64 kSecondsPerDay = 86400;

i32 ClampSeconds(i64 s) {
    if (s > kMaxCalendarSeconds) return kMaxCalendarSeconds;
    if (s < -kMaxCalendarSeconds - 1) return -kMaxCalendarSeconds - 1;
    return static_cast<i32>(s);
}

} // namespace

i32 RuleTime(u32 kind, u32 weekday, i32 month, i32 year, i32 hour, i32 day) {
    const i32 startDay = DaysSince2000(year, month, day);
    i32 pick = startDay;
    if (weekday <= 6) {
        if (kind <= kRuleFourth) {
            // The + 7 keeps the remainder from going negative. First Sunday from 1 April 2024, a
            // Monday: (0 - 1 + 7) % 7 = 6 days ahead, so 7 April.
            const i32 ahead = (static_cast<i32>(weekday) - DayOfWeekOfDays(startDay) + 7) % 7;
            pick = startDay + ahead + 7 * static_cast<i32>(kind);
        } else if (kind == kRuleLast) {
            const i32 last = DaysInMonth(month, year);
            if (day <= last) {
                const i32 lastDay = DaysSince2000(year, month, last);
                const i32 back = (DayOfWeekOfDays(lastDay) - static_cast<i32>(weekday) + 7) % 7;
                // If the last matching weekday falls before the start day, the start day itself
                // stands.
                if (lastDay - back >= startDay) pick = lastDay - back;
            }
        }
    }
    // kSecondsPerDay is 64-bit, so the product is exact before it is clamped.
    return ClampSeconds(pick * kSecondsPerDay + static_cast<i64>(hour) * 3600);
}

i32 DaylightOffset(const tDateTime& date, const tDaylightRule& rule) {
    const i32 t = date.ToSeconds();
    const tDayRule& a = rule.start;
    const tDayRule& b = rule.end;
    const i32 start = RuleTime(a.kind, a.weekday, a.month, date.year, rule.hour, a.day);
    const i32 end = RuleTime(b.kind, b.weekday, b.month, date.year, rule.hour, b.day);
    bool inside;
    if (start <= end) {
        inside = t >= start && t < end;
    } else {
        // With a start in October and an end in April, January passes the second test and July
        // passes neither.
        inside = t >= start || t < end;
    }
    return inside ? 3600 : 0;
}

tSerialize& operator<<(tSerialize& s, const tDaylightRule& r) {
    return s << r.start.kind << r.start.weekday << r.start.day << r.start.month << r.end.kind
             << r.end.weekday << r.end.day << r.end.month << r.hour;
}

tSerialize& operator>>(tSerialize& s, tDaylightRule& r) {
    return s >> r.start.kind >> r.start.weekday >> r.start.day >> r.start.month >> r.end.kind >>
           r.end.weekday >> r.end.day >> r.end.month >> r.hour;
}
