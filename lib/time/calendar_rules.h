// Rule-based dates: the n-th or last weekday of a month, and daylight-saving time.
#pragma once

#include "kernel/types.h"
#include "lib/time/datetime.h"

class tSerialize;

// Rule kinds: 0..3 first..fourth occurrence of the weekday on or after the day; 5 the
// last occurrence from the day to the end of the month; 4 and 6 or more the day itself.
enum : u32 {
    kRuleFirst = 0,
    kRuleSecond = 1,
    kRuleThird = 2,
    kRuleFourth = 3,
    kRuleLast = 5,
    kRuleFixedDay = 6,
};

struct tDayRule {
    u32 kind = kRuleFirst;
    u32 weekday = 0; // 0 Sunday .. 6 Saturday
    u16 day = 1;     // 0 = the last day of the previous month
    u16 month = 4;
};

// Daylight-saving time: from the start rule's day to the end rule's day, both at the
// hour. Default: first Sunday of April to last Sunday of October, at 02:00.
struct tDaylightRule {
    tDayRule start{kRuleFirst, 0, 1, 4};
    tDayRule end{kRuleLast, 0, 1, 10};
    u16 hour = 2;
};

// Seconds of the day the rule picks in that month and year, at the given hour. A weekday
// outside 0..6 matches no day, so the rule gives the start day itself.
i32 RuleTime(u32 kind, u32 weekday, i32 month, i32 year, i32 hour, i32 day);

// 3600 when the date lies in the daylight-saving period of its year, else 0. A rule whose
// start comes after its end (southern hemisphere) spans the turn of the year.
i32 DaylightOffset(const tDateTime& date, const tDaylightRule& rule);

// Stream form: start {u32 kind, u32 weekday, u16 day, u16 month}, end likewise, u16 hour.
tSerialize& operator<<(tSerialize& s, const tDaylightRule& r);
tSerialize& operator>>(tSerialize& s, tDaylightRule& r);
