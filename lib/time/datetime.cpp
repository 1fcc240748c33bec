/*
 * Converts between calendar fields and seconds since 2000 by way of a day count, and derives
 * weekdays from the same count. Both directions split time into 4-year cycles of 1461 days whose
 * first year is the leap year. Division rounds down wherever a value may lie before 2000, so the
 * cycle arithmetic holds there too.
 */
#include "lib/time/datetime.h"

#include "lib/serialize/serialize.h"

const i32 kMonthBegin[14] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

namespace {

// Days before each year of the 4-year cycle that starts with a leap year.
constexpr i32 kCycleBegin[4] = {0, 366, 731, 1096};
constexpr i32 kDaysPerCycle = 1461;
constexpr i32 kSecondsPerDay = 86400;

// C++ division truncates toward zero; this rounds down. For 1999 the offset -1 gives cycle -1 and,
// through FloorMod, year 3 of that cycle, so 1 January 1999 is day -1461 + 1096 = -365.
i32 FloorDiv(i32 a, i32 b) {
    i32 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

i32 FloorMod(i32 a, i32 b) { return a - FloorDiv(a, b) * b; }

i32 ClampMonth(i32 month) { return month < 1 ? 1 : (month > 12 ? 12 : month); }

} // namespace

bool IsLeapYear(i32 year) { return FloorMod(year - 2000, 4) == 0; }

i32 DaysSince2000(i32 year, i32 month, i32 day) {
    const i32 y = year - 2000;
    const i32 p = FloorMod(y, 4);
    const i32 m = ClampMonth(month);
    i32 days = kDaysPerCycle * FloorDiv(y, 4) + kCycleBegin[p] + kMonthBegin[m] + day - 1;
    // kCycleBegin counts the leap day only for the years after it; within the leap year it is
    // added from March on.
    if (p == 0 && m > 2) ++days;
    return days;
}

i32 tDateTime::ToSeconds() const {
    const i64 days = DaysSince2000(year, month, day);
    const i64 s = ((days * 24 + hour) * 60 + minute) * 60 + second;
    if (s > kMaxCalendarSeconds) return kMaxCalendarSeconds;
    if (s < -kMaxCalendarSeconds - 1) return -kMaxCalendarSeconds - 1;
    return static_cast<i32>(s);
}

void tDateTime::FromSeconds(i32 seconds) {
    const i32 s = seconds < 0 ? 0 : seconds;
    second = static_cast<u16>(s % 60);
    minute = static_cast<u16>((s / 60) % 60);
    hour = static_cast<u16>((s / 3600) % 24);
    const i32 days = s / kSecondsPerDay;

    i32 y = 2000 + 4 * (days / kDaysPerCycle);
    i32 r = days % kDaysPerCycle;
    if (r >= 366) {
        ++y;
        r -= 366;
        // At most two steps are needed: the largest remainder, 1460, becomes 1094, then 729, then
        // 364, which is 31 December of the cycle's fourth year.
        for (int i = 0; i < 2 && r >= 365; ++i) {
            ++y;
            r -= 365;
        }
    }
    const bool leap = IsLeapYear(y);
    i32 m = 1;
    while (m < 12 && kMonthBegin[m + 1] + ((leap && m + 1 > 2) ? 1 : 0) <= r) ++m;
    // In a leap year r = 59 stays in February, because March begins at 60: 59 - 31 + 1 = 29.
    const i32 d = r - kMonthBegin[m] - ((leap && m > 2) ? 1 : 0) + 1;

    day = static_cast<u16>(d);
    month = static_cast<u16>(m);
    year = static_cast<u16>(y);
    milliseconds = 0;
}

bool operator==(const tDateTime& a, const tDateTime& b) {
    return a.second == b.second && a.minute == b.minute && a.hour == b.hour && a.day == b.day &&
           a.month == b.month && a.year == b.year && a.milliseconds == b.milliseconds;
}

i32 DaysInMonth(i32 month, i32 year) {
    static constexpr i32 kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const i32 m = ClampMonth(month);
    return (m == 2 && IsLeapYear(year)) ? 29 : kDays[m];
}

// Day 0 is a Saturday, hence the shift by 6: day 1 gives (1 + 6) % 7 = 0, Sunday. Reducing first
// keeps the addition from overflowing.
i32 DayOfWeekOfDays(i32 days) { return FloorMod(FloorMod(days, 7) + 6, 7); }

i32 DayOfWeek(i32 seconds) { return DayOfWeekOfDays(FloorDiv(seconds, kSecondsPerDay)); }

tSerialize& operator<<(tSerialize& s, const tDateTime& d) {
    return s << d.second << d.minute << d.hour << d.day << d.month << d.year;
}

// The milliseconds of d keep their old value, and operator== does compare them.
tSerialize& operator>>(tSerialize& s, tDateTime& d) {
    return s >> d.second >> d.minute >> d.hour >> d.day >> d.month >> d.year;
}
