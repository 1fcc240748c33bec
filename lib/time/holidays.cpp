/*
 * Looks up a holiday by its row number and computes its midnight in a given year. Fixed dates and
 * weekday rules go straight from the table to RuleTime; Easter first takes its month and day from
 * a table indexed by year, then passes through RuleTime as a fixed day. HolidayTime adds the name
 * to that result.
 */
#include "lib/time/holidays.h"

#include "lib/time/calendar_rules.h"
#include "lib/time/datetime.h"
#include "lib/time/generated/easter_table.h"
#include "lib/text/string.h"

// Callers select a holiday by its position here, so reordering rows changes what a row number
// means.
const tHoliday kHolidays[kHolidayCount] = {
    {kHolidayFixed, 0, 1, 1, 1, "New Year's Day"},
    {kHolidayFixed, 0, 2, 2, 0, "Groundhog Day"},
    {kHolidayFixed, 0, 14, 2, 0, "Valentine's Day"},
    {kHolidayFixed, 0, 4, 7, 1, "Independence Day"},
    {kHolidayFixed, 0, 17, 3, 0, "St. Patrick's Day"},
    {kHolidayFixed, 0, 31, 10, 0, "Halloween"},
    {kHolidayFixed, 0, 14, 6, 0, "Flag Day"},
    {kHolidayFixed, 0, 25, 12, 1, "Christmas Day"},
    {kHolidayFixed, 0, 11, 11, 1, "Veterans' Day"},
    {kRuleFirst, 1, 0, 9, 1, "Labor Day"},
    {kRuleSecond, 1, 0, 10, 1, "Columbus Day"},
    {kRuleSecond, 0, 0, 5, 0, "Mothers' Day"},
    {kRuleThird, 6, 0, 5, 0, "Armed Forces Day"},
    {kRuleThird, 0, 0, 6, 0, "Fathers' Day"},
    {kRuleThird, 1, 0, 1, 1, "Martin Luther King Jr's Birthday"},
    {kRuleThird, 1, 0, 2, 1, "Washington's Birthday"},
    {kRuleFourth, 4, 0, 11, 1, "Thanksgiving Day"},
    {kRuleLast, 1, 0, 5, 1, "Memorial Day"},
    {kHolidayEaster, 0, 0, 0, 0, "Easter Sunday"},
};

// The year is clamped before it becomes an index. Both pointers are written unconditionally and
// must be valid.
void EasterDate(i32 year, i32* month, i32* day) {
    i32 y = year < kEasterFirstYear ? kEasterFirstYear : year;
    if (y > kEasterLastYear) y = kEasterLastYear;
    const tEasterDate& e = kEasterTable[y - kEasterFirstYear];
    *month = e.month;
    *day = e.day;
}

i32 HolidaySeconds(i32 year, i32 row) {
    // 0 is also a real result, New Year's Day 2000 (row 0), so it does not by itself mark a bad
    // row.
    if (row < 0 || row >= kHolidayCount) return 0;
    const tHoliday& h = kHolidays[row];
    if (h.kind == kHolidayEaster) {
        i32 month = 0, day = 0;
        EasterDate(year, &month, &day);
        return RuleTime(kHolidayFixed, 0, month, year, 0, day);
    }
    // A weekday rule with day 0 counts from the first of the month: starting on the last
    // day of the previous month would let that day itself match (Labor Day on Aug 31).
    const i32 day = (h.kind != kHolidayFixed && h.day <= 0) ? 1 : h.day;
    // kHolidayFixed is a kind RuleTime has no weekday search for, so it returns the day as given.
    // Thanksgiving 2024: 1 November is a Friday, the first Thursday is the 7th, and three weeks
    // more give the 28th.
    return RuleTime(h.kind, h.weekday, h.month, year, 0, day);
}

i32 HolidayTime(i32 year, i32 row, i32* secondsOut, tString* nameOut) {
    const i32 seconds = HolidaySeconds(year, row);
    if (secondsOut) *secondsOut = seconds;
    if (nameOut) {
        const bool inTable = row >= 0 && row < kHolidayCount;
        *nameOut = tString(inTable ? kHolidays[row].name : "");
    }
    return seconds;
}
