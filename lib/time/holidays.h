// The holiday table: fixed dates, weekday rules and Easter Sunday.
#pragma once

#include "kernel/types.h"

class tString;

// Kinds beyond the day-rule kinds (see calendar_rules.h).
enum : u32 {
    kHolidayFixed = 6,  // the day and month as given
    kHolidayEaster = 7, // Easter Sunday from the Easter table
};

struct tHoliday {
    u32 kind;
    u32 weekday;
    i16 day; // 0 with a weekday rule: search from the first of the month
    u16 month;
    u32 isPublic;
    const char* name;
};

inline constexpr i32 kHolidayCount = 19;
extern const tHoliday kHolidays[kHolidayCount];

// Midnight of the row's date in that year, in seconds since 2000-01-01; 0 for a row
// outside the table.
i32 HolidaySeconds(i32 year, i32 row);

// The row's date in seconds (also stored through secondsOut when given) and its name
// (empty for a row outside the table).
i32 HolidayTime(i32 year, i32 row, i32* secondsOut, tString* nameOut);

// Easter Sunday of a year; years outside the table take its nearest end.
void EasterDate(i32 year, i32* month, i32* day);
