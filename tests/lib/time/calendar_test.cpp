// Calendar arithmetic, day rules, daylight saving and holidays against the C library's
// UTC calendar and brute-force walks.
#include <gtest/gtest.h>

#include <ctime>

#include "lib/time/calendar_rules.h"
#include "lib/time/datetime.h"
#include "lib/time/holidays.h"
#include "lib/time/time_counter.h"

namespace {

// Compares calendar conversions, day rules, daylight saving, holidays and two small counters with
// independently computed values. UtcSeconds and UtcDate shift the C library's 1970-based time by
// this constant, so expected values count seconds from 2000 like the code under test. They are
// kept in 64 bits, and tests that can pass the i32 limit clamp them to kMaxCalendarSeconds before
// comparing. Day rules and Easter are each computed a second time here, by BruteForceRule and
// GaussEaster.
constexpr time_t kEpoch2000 = 946684800; // 2000-01-01 00:00:00 UTC

// timegm normalises fields that are out of range, and callers rely on it: day 0 of month + 1 gives
// the last day of the month, and month 13 is the next January.
time_t UtcSeconds(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return timegm(&tm) - kEpoch2000;
}

// Inverse of UtcSeconds. It takes 64 bits, so a walk may step past the i32 limit without wrapping.
std::tm UtcDate(i64 secondsSince2000) {
    const time_t t = static_cast<time_t>(secondsSince2000 + kEpoch2000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
}

// Stores the fields as they are, only narrowed to u16. Tests can therefore pass day 0, day 32 or
// month 200 and see how ToSeconds treats them.
tDateTime Date(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    tDateTime dt;
    dt.year = static_cast<u16>(y);
    dt.month = static_cast<u16>(mo);
    dt.day = static_cast<u16>(d);
    dt.hour = static_cast<u16>(h);
    dt.minute = static_cast<u16>(mi);
    dt.second = static_cast<u16>(s);
    return dt;
}

TEST(CalendarTest, EveryDayTo2068MatchesTheCLibrary) {
    int days = 0;
    for (i64 day = 0;; ++day) {
        const std::tm tm = UtcDate(day * 86400);
        const int y = tm.tm_year + 1900, m = tm.tm_mon + 1, d = tm.tm_mday;
        if (y == 2068 && m == 1 && d == 20) break;
        // Checks the first and the last second of each day, where a wrong day boundary would show.
        for (int endOfDay = 0; endOfDay < 2; ++endOfDay) {
            const i64 expected = day * 86400 + (endOfDay ? 86399 : 0);
            const tDateTime date = endOfDay ? Date(y, m, d, 23, 59, 59) : Date(y, m, d);
            // The limit falls on 2068-01-19 at 03:14:07. That day's midnight still fits, its last
            // second does not, so ToSeconds must saturate there.
            const i64 saturated = expected > kMaxCalendarSeconds ? kMaxCalendarSeconds : expected;
            ASSERT_EQ(date.ToSeconds(), saturated) << y << "-" << m << "-" << d;
            // The value no longer fits i32, so there is nothing to convert back.
            if (expected > kMaxCalendarSeconds) continue;
            ASSERT_EQ(tDateTime(static_cast<i32>(expected)), date) << y << "-" << m << "-" << d;
            ASSERT_EQ(DayOfWeek(static_cast<i32>(expected)), tm.tm_wday) << y << "-" << m << "-" << d;
        }
        ASSERT_EQ(DaysInMonth(m, y), UtcDate(UtcSeconds(y, m + 1, 0)).tm_mday);
        ++days;
    }
    // 68 years of 365 days are 24820, plus 17 leap days from 2000 to 2064, plus 19 days of January
    // 2068.
    EXPECT_EQ(days, 24856);
}

TEST(CalendarTest, SamplesAndSaturation) {
    EXPECT_EQ(Date(2000, 1, 1).ToSeconds(), 0);
    // January and the leap February of 2000 have 60 days: 60 * 86400 = 5184000. The whole year has
    // 366, which gives the next value.
    EXPECT_EQ(Date(2000, 3, 1).ToSeconds(), 5184000);
    EXPECT_EQ(Date(2001, 1, 1).ToSeconds(), 31622400);
    EXPECT_EQ(tDateTime(31622399), Date(2000, 12, 31, 23, 59, 59));
    EXPECT_EQ(DayOfWeek(0), 6);

    EXPECT_EQ(Date(2068, 1, 19, 3, 14, 7).ToSeconds(), kMaxCalendarSeconds);
    EXPECT_EQ(Date(2068, 1, 19, 3, 14, 8).ToSeconds(), kMaxCalendarSeconds);
    EXPECT_EQ(Date(2099, 12, 31, 23, 59, 59).ToSeconds(), kMaxCalendarSeconds);
    // With every field at or near its largest value the sum is far beyond 32 bits, and it must
    // still saturate instead of wrapping.
    EXPECT_EQ(Date(65535, 12, 31, 65535, 65535, 65535).ToSeconds(), kMaxCalendarSeconds);
    EXPECT_EQ(tDateTime(kMaxCalendarSeconds), Date(2068, 1, 19, 3, 14, 7));
    // Negative seconds read as the start of 2000, although ToSeconds does return negative values
    // for earlier dates. Dates before 2000 therefore do not survive a round trip.
    EXPECT_EQ(tDateTime(-5), Date(2000, 1, 1));
    EXPECT_EQ(tDateTime(static_cast<i32>(0x80000000u)), Date(2000, 1, 1));
}

TEST(CalendarTest, YearsBefore2000AndOddFields) {
    // Years back to 1932 (the i32 limit) follow the same 4-year rule; the day count goes
    // negative without wrapping.
    for (int y = 1932; y < 2000; ++y) {
        for (int m = 1; m <= 12; ++m) {
            ASSERT_EQ(Date(y, m, 15, 12).ToSeconds(), UtcSeconds(y, m, 15, 12)) << y << "-" << m;
        }
    }
    EXPECT_EQ(Date(1999, 12, 31, 23, 59, 59).ToSeconds(), -1);
    // Year 0 lies far below the i32 range and saturates at its lowest value.
    EXPECT_EQ(Date(0, 1, 1).ToSeconds(), static_cast<i32>(0x80000000u));
    // A day of 0 is the previous month's last day, 32 runs into the next month.
    EXPECT_EQ(Date(2004, 3, 0).ToSeconds(), Date(2004, 2, 29).ToSeconds());
    EXPECT_EQ(Date(2001, 1, 32).ToSeconds(), Date(2001, 2, 1).ToSeconds());
    // Months are clamped before they index the month table.
    EXPECT_EQ(Date(2010, 0, 5).ToSeconds(), Date(2010, 1, 5).ToSeconds());
    EXPECT_EQ(Date(2010, 200, 5).ToSeconds(), Date(2010, 12, 5).ToSeconds());
    EXPECT_EQ(DaysInMonth(0, 2010), 31);
    EXPECT_EQ(DaysInMonth(99, 2010), 31);
    EXPECT_EQ(DaysInMonth(2, 1996), 29);
    EXPECT_EQ(DaysInMonth(2, 1999), 28);
    // One second before 2000 belongs to the day before. A division that truncates toward zero
    // would give day 0, a Saturday (6).
    EXPECT_EQ(DayOfWeek(-1), 5); // 1999-12-31 was a Friday
}

// The rule by walking the calendar a day at a time, as the unit's documentation words it.
i64 BruteForceRule(u32 kind, u32 weekday, int month, int year, int hour, int day) {
    const i64 start = UtcSeconds(year, month, day, hour);
    // Weekdays are 0 to 6 from Sunday. A larger value matches no day, so the date stands as given.
    if (weekday > 6) return start;
    // Kinds 0 to 3 take the first to fourth matching weekday counted from the given day, not from
    // the 1st, so the result may lie in the next month. Kind 0 with Sunday from 2010-04-01 gives
    // April 4.
    if (kind <= 3) {
        int seen = 0;
        for (i64 t = start;; t += 86400) {
            if (static_cast<u32>(UtcDate(t).tm_wday) == weekday && ++seen == static_cast<int>(kind) + 1) return t;
        }
    }
    // Kind 5 takes the last matching weekday from the given day to the end of the month. Later
    // matches overwrite earlier ones, and if none is left the start date is returned.
    if (kind == 5) {
        const int last = UtcDate(UtcSeconds(year, month + 1, 0)).tm_mday;
        // Day 31 of a 30-day month is already normalised to the 1st of the next month, and is
        // returned like that.
        if (day > last) return start;
        i64 found = start;
        for (int d = day; d <= last; ++d) {
            const i64 t = UtcSeconds(year, month, d, hour);
            if (static_cast<u32>(UtcDate(t).tm_wday) == weekday) found = t;
        }
        return found;
    }
    return start;
}

TEST(CalendarTest, EveryDayRuleTo2067MatchesABruteForceWalk) {
    constexpr u32 kKinds[] = {0, 1, 2, 3, 4, 5, 6, 9};
    for (int year = 2000; year <= 2067; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (u32 kind : kKinds) {
                for (u32 weekday = 0; weekday <= 7; ++weekday) {
                    // Kinds up to 5 are tried from every start day. The others return the date
                    // unchanged, so days 0, 10, 20 and 30 are enough.
                    for (int day = 0; day <= 31; day += (kind <= 5 ? 1 : 10)) {
                        const i64 expected = BruteForceRule(kind, weekday, month, year, 2, day);
                        // The fourth weekday counted from 2067-12-31 falls after the limit in
                        // January 2068, hence the clamp on the expected value.
                        ASSERT_EQ(RuleTime(kind, weekday, month, year, 2, day),
                                  expected > kMaxCalendarSeconds ? kMaxCalendarSeconds : expected)
                            << "kind " << kind << " weekday " << weekday << " " << year << "-"
                            << month << " day " << day;
                    }
                }
            }
        }
    }
}

TEST(CalendarTest, DaylightSaving) {
    const tDaylightRule rule;
    EXPECT_EQ(RuleTime(rule.start.kind, rule.start.weekday, rule.start.month, 2010, rule.hour, rule.start.day),
              Date(2010, 4, 4, 2).ToSeconds());
    EXPECT_EQ(RuleTime(rule.end.kind, rule.end.weekday, rule.end.month, 2010, rule.hour, rule.end.day),
              Date(2010, 10, 31, 2).ToSeconds());
    struct Case {
        tDateTime date;
        i32 offset;
    };
    // The pairs one second apart fix the borders: the starting instant already has the offset, the
    // ending instant no longer has it.
    const Case northern[] = {
        {Date(2010, 6, 1), 3600},          {Date(2010, 12, 1), 0},
        {Date(2010, 4, 4, 1, 59, 59), 0},  {Date(2010, 4, 4, 2), 3600},
        {Date(2010, 10, 31, 1, 59, 59), 3600}, {Date(2010, 10, 31, 2), 0},
    };
    for (const Case& c : northern) EXPECT_EQ(DaylightOffset(c.date, rule), c.offset) << c.date.month << "/" << c.date.day;

    // Southern hemisphere: first Sunday of October to first Sunday of April.
    tDaylightRule south;
    // The start month comes after the end month, so the period runs across New Year: January and
    // December have the offset, June has not.
    south.start = tDayRule{kRuleFirst, 0, 1, 10};
    south.end = tDayRule{kRuleFirst, 0, 1, 4};
    const Case southern[] = {
        {Date(2010, 1, 15), 3600}, {Date(2010, 6, 1), 0},  {Date(2010, 12, 1), 3600},
        {Date(2010, 4, 4, 1), 3600}, {Date(2010, 4, 4, 2), 0}, {Date(2010, 10, 3, 2), 3600},
    };
    for (const Case& c : southern) EXPECT_EQ(DaylightOffset(c.date, south), c.offset) << c.date.month << "/" << c.date.day;

    tDaylightRule never = rule;
    // Equal start and end mean no daylight saving at all, not a whole year of it.
    never.end = never.start;
    EXPECT_EQ(DaylightOffset(Date(2010, 6, 1), never), 0);
}

// Finds a row by name, so the samples do not depend on the table's order. Returns -1 for an
// unknown name, which the caller must check before using it.
int Row(const char* name) {
    for (int i = 0; i < kHolidayCount; ++i) {
        if (std::string(kHolidays[i].name) == name) return i;
    }
    return -1;
}

TEST(CalendarTest, HolidaySamples) {
    struct Case {
        const char* name;
        int year, month, day;
    };
    // Easter 1990 is before the table's first year and takes the date of 1998, April 12. For 2200
    // the expected seconds saturate at kMaxCalendarSeconds.
    const Case cases[] = {
        {"Labor Day", 2009, 9, 7},          {"Labor Day", 2015, 9, 7},
        {"Thanksgiving Day", 2010, 11, 25}, {"Memorial Day", 2010, 5, 31},
        {"Martin Luther King Jr's Birthday", 2011, 1, 17},
        {"Washington's Birthday", 2011, 2, 21}, {"Columbus Day", 2012, 10, 8},
        {"Mothers' Day", 2013, 5, 12},      {"Fathers' Day", 2013, 6, 16},
        {"Armed Forces Day", 2013, 5, 18},  {"Independence Day", 2013, 7, 4},
        {"Easter Sunday", 2000, 4, 23},     {"Easter Sunday", 1990, 4, 12},
        {"Easter Sunday", 2200, 4, 22},
    };
    for (const Case& c : cases) {
        const int row = Row(c.name);
        ASSERT_GE(row, 0) << c.name;
        EXPECT_EQ(HolidaySeconds(c.year, row), Date(c.year, c.month, c.day).ToSeconds())
            << c.name << " " << c.year;
    }
    EXPECT_EQ(HolidaySeconds(2010, -1), 0);
    EXPECT_EQ(HolidaySeconds(2010, kHolidayCount), 0);
}

TEST(CalendarTest, WeekdayHolidaysFallInTheirWeekEvery2000To2099) {
    // 2067 is the last year that fits the i32 range as a whole.
    for (int year = 2000; year <= 2067; ++year) {
        for (int row = 0; row < kHolidayCount; ++row) {
            const tHoliday& h = kHolidays[row];
            if (h.kind > 5) continue;
            const std::tm tm = UtcDate(HolidaySeconds(year, row));
            ASSERT_EQ(tm.tm_mon + 1, h.month) << h.name << " " << year;
            ASSERT_EQ(static_cast<u32>(tm.tm_wday), h.weekday) << h.name << " " << year;
            // A last weekday is one where a week later is past the month's end: May 31 + 7 > 31.
            if (h.kind == kRuleLast) {
                ASSERT_GT(tm.tm_mday + 7, DaysInMonth(h.month, year)) << h.name << " " << year;
            } else {
                // Zero-based week of the month: November 25 gives 24 / 7 = 3, the kind for a
                // fourth weekday.
                ASSERT_EQ((tm.tm_mday - 1) / 7, static_cast<int>(h.kind)) << h.name << " " << year;
            }
        }
    }
}

// Easter by Gauss's method with the Lichtenberg corrections: independent of the table's
// generator.
void GaussEaster(int year, int* month, int* day) {
    const int k = year / 100;
    // m and s carry the century corrections. For 2000, k = 20 gives m = 15 + 15 - 6 = 24 and s = 2
    // - 15 = -13.
    const int m = 15 + (3 * k + 3) / 4 - (8 * k + 13) / 25;
    const int s = 2 - (3 * k + 3) / 4;
    const int a = year % 19;
    const int d = (19 * a + m) % 30;
    // r is 1 when d is 29, or when d is 28 and a is at least 11. It pulls the full moon back by a
    // day.
    const int r = (d + a / 11) / 29;
    const int og = 21 + d - r;
    const int sz = 7 - (year + year / 4 + s) % 7;
    // oe is 1 to 7, never 0, so Easter comes strictly after the full moon. For 2000: og = 49, sz =
    // 5, oe = 5, os = 54, which is April 23.
    const int oe = 7 - (og - sz) % 7;
    const int os = og + oe; // days after the last of February
    if (os > 31) {
        *month = 4;
        *day = os - 31;
    } else {
        *month = 3;
        *day = os;
    }
}

TEST(CalendarTest, EasterTableMatchesGauss) {
    for (int year = 1998; year <= 2102; ++year) {
        int m1 = 0, d1 = 0, m2 = 0, d2 = 0;
        EasterDate(year, &m1, &d1);
        GaussEaster(year, &m2, &d2);
        ASSERT_EQ(m1 * 100 + d1, m2 * 100 + d2) << year;
        ASSERT_EQ(UtcDate(UtcSeconds(year, m1, d1)).tm_wday, 0) << year;
    }
    int m = 0, d = 0;
    // Years outside the table use its nearest end: 1998 below, 2102 above.
    EasterDate(1000, &m, &d);
    EXPECT_EQ(m * 100 + d, 412); // 1998
    EasterDate(3000, &m, &d);
    int m2 = 0, d2 = 0;
    GaussEaster(2102, &m2, &d2);
    EXPECT_EQ(m * 100 + d, m2 * 100 + d2);
}

TEST(CalendarTest, DateArraysHoldDefaultRecords) {
    tDateTimeArray dates;
    ASSERT_TRUE(dates.Allocate(3));
    EXPECT_EQ(*dates.At(2), tDateTime());
    EXPECT_EQ(dates.At(1)->ToSeconds(), 0);
    // 86400 seconds is one day, so element 1 becomes January 2, and the copy made afterwards must
    // show it.
    dates.At(1)->FromSeconds(86400);
    tDateTimeArray shared = dates;
    EXPECT_EQ(shared.At(1)->day, 2);
}

TEST(CalendarTest, SecondsCounterCarriesWholeSeconds) {
    tSecondsCounter c;
    c.Set(10);
    c.AddMilliseconds(999);
    EXPECT_EQ(c.Get(), 10u);
    EXPECT_EQ(c.GetMilliseconds(), 999u);
    c.AddMilliseconds(1);
    EXPECT_EQ(c.Get(), 11u);
    EXPECT_EQ(c.GetMilliseconds(), 0u);
    c.AddMilliseconds(2500);
    EXPECT_EQ(c.Get(), 13u);
    EXPECT_EQ(c.GetMilliseconds(), 500u);
    // 4294967295 ms are 4294967 s and 295 ms. Adding them to the 500 ms already held would wrap in
    // 32 bits, so the seconds must be split off first.
    c.AddMilliseconds(0xFFFFFFFFu);
    EXPECT_EQ(c.Get(), 13u + 4294967u);
    EXPECT_EQ(c.GetMilliseconds(), 500u + 295u);
    // Set also drops the milliseconds left over from before.
    c.Set(7);
    EXPECT_EQ(c.GetMilliseconds(), 0u);

    const u32 a = NextSequenceNumber();
    EXPECT_EQ(NextSequenceNumber(), a + 1);
}

} // namespace
