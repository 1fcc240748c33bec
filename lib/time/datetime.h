// The date record and calendar arithmetic.
//
// Calendar time counts seconds since 2000-01-01 00:00:00 in a signed 32-bit word, so the
// last representable instant is 2068-01-19 03:14:07; later dates saturate there. Every
// year whose offset from 2000 is divisible by 4 is a leap year (right for 2000-2099).
#pragma once

#include "kernel/array.h"
#include "kernel/types.h"

class tSerialize;

inline constexpr i32 kMaxCalendarSeconds = 0x7FFFFFFF;

struct tDateTime {
    u16 second = 0;
    u16 minute = 0;
    u16 hour = 0;
    u16 day = 1;   // 1..31
    u16 month = 1; // 1..12
    u16 year = 2000;
    u16 milliseconds = 0;

    tDateTime() = default;
    // From seconds since 2000-01-01; milliseconds 0.
    explicit tDateTime(i32 seconds) { FromSeconds(seconds); }

    // Seconds since 2000-01-01, clamped to the i32 range. Fields are not validated: a day
    // of 0 is the last day of the previous month, an hour of 24 the next midnight; only
    // the month is clamped to 1..12 before it indexes the month table.
    i32 ToSeconds() const;
    // Fills every field from seconds since 2000-01-01 (negative counts are taken as 0).
    void FromSeconds(i32 seconds);
};

bool operator==(const tDateTime& a, const tDateTime& b);

// A reference-counted array of date records, each built as 2000-01-01 00:00:00.000.
using tDateTimeArray = tArray<tDateTime>;

// Whole days since 2000-01-01 of a date (negative before it; never wraps).
i32 DaysSince2000(i32 year, i32 month, i32 day);

bool IsLeapYear(i32 year);
// Days of a month (February has 29 in leap years); the month is clamped to 1..12.
i32 DaysInMonth(i32 month, i32 year);
// Weekday of a calendar time, 0 Sunday .. 6 Saturday (2000-01-01 was a Saturday).
i32 DayOfWeek(i32 seconds);
// Weekday of a day count since 2000-01-01.
i32 DayOfWeekOfDays(i32 days);

// Days before each month of a common year, indexed by month 1..13 (index 0 unused).
extern const i32 kMonthBegin[14];

// Stream form: six u16 (second, minute, hour, day, month, year); no milliseconds.
tSerialize& operator<<(tSerialize& s, const tDateTime& d);
tSerialize& operator>>(tSerialize& s, tDateTime& d);
