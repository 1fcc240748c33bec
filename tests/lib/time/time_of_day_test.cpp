// Time-of-day text in every mode, and reading it back.
#include "tests/lib/string_test_util.h"

#include "lib/time/datetime.h"
#include "lib/text/string.h"
#include "lib/time/time_of_day.h"

#include <gtest/gtest.h>

#include <string>

namespace time_of_day_test {

namespace {

// Formats times of day in 24-hour, 12-hour and elapsed modes and parses the texts back. At builds
// the records from raw fields, so an invalid minute can be passed in; its date defaults to
// 2000-01-01, the day from which elapsed time counts. The round trip writes each minute of a day
// and reads it into a record holding other values, which exposes a field the parser leaves alone.
// The last test looks at what a refused text leaves behind.
tDateTime At(int h, int m, int s = 0, int day = 1, int month = 1, int year = 2000) {
    tDateTime d;
    d.hour = static_cast<u16>(h);
    d.minute = static_cast<u16>(m);
    d.second = static_cast<u16>(s);
    d.day = static_cast<u16>(day);
    d.month = static_cast<u16>(month);
    d.year = static_cast<u16>(year);
    return d;
}

TEST(TimeOfDayTest, FormatSamples) {
    struct Case {
        tDateTime date;
        i32 mode;
        u16 fill;
        bool seconds;
        const char* text;
    };
    // Elapsed mode adds 24 hours for each day since 2000-01-01: 03:04 on day 2 is 27:04. Day 5 at
    // 03 is 96 + 3 = 99 hours, the most that fits; beyond it all fields show 99. A fill of 0 means
    // no padding, and the unknown mode 7 reads as 24-hour.
    const Case cases[] = {
        {At(0, 5), kTimeMode12Hour, '0', false, "12:05 AM"},
        {At(13, 7, 9), kTimeMode24Hour, '0', true, "13:07:09"},
        {At(13, 7, 9), kTimeMode12Hour, ' ', true, " 1:07:09 PM"},
        {At(12, 0), kTimeMode12Hour, 0, false, "12:00 PM"},
        {At(9, 3), kTimeMode24Hour, 0, false, "9:03"},
        {At(9, 3), 7, '0', false, "09:03"},
        {At(3, 4, 0, 2), kTimeModeElapsed, '0', false, "27:04"},
        {At(3, 4, 5, 5), kTimeModeElapsed, '0', true, "99:04:05"},  // 99 hours: still shown
        {At(4, 4, 5, 5), kTimeModeElapsed, '0', true, "99:99:99"},  // 100 hours
        {At(3, 60, 0, 1), kTimeModeElapsed, '0', false, "99:99"},    // minute out of range
        {At(0, 0, 0, 1, 1, 1999), kTimeModeElapsed, 0, false, "99:99"}, // before the start
    };
    for (const Case& c : cases) {
        tString text;
        FormatTimeOfDay(c.date, text, c.mode, c.fill, c.seconds);
        EXPECT_EQ(Utf8(text), c.text);
    }
}

TEST(TimeOfDayTest, EveryMinuteRoundTrips) {
    for (i32 mode : {kTimeMode24Hour, kTimeMode12Hour}) {
        for (u16 fill : {u16{'0'}, u16{' '}}) {
            for (int h = 0; h < 24; ++h) {
                for (int m = 0; m < 60; ++m) {
                    for (bool withSeconds : {false, true}) {
                        // Seconds vary only when they are printed; a text without them must read
                        // back as 0.
                        const int s = withSeconds ? (h + m) % 60 : 0;
                        tString text;
                        FormatTimeOfDay(At(h, m, s, 9, 9, 2010), text, mode, fill, withSeconds);
                        tDateTime back = At(23, 59, 59, 5, 5, 2005);
                        ASSERT_TRUE(ParseTimeOfDay(text, back, mode)) << Utf8(text);
                        ASSERT_EQ(back.hour, h) << Utf8(text);
                        ASSERT_EQ(back.minute, m) << Utf8(text);
                        ASSERT_EQ(back.second, s) << Utf8(text);
                        // This holds only if parsing also resets the date to 2000-01-01, since the
                        // record came in with a date in 2005.
                        ASSERT_EQ(back.ToSeconds(), h * 3600 + m * 60 + s);
                    }
                }
            }
        }
    }
}

TEST(TimeOfDayTest, ParseRefusesOutOfRangeFields) {
    struct Case {
        const char* text;
        i32 mode;
        bool ok;
        int hour, minute; // fields after the call (starting from 5:06)
    };
    // Hour, minute and second are checked and stored in turn, so a refusal keeps what came before
    // it: "23:60" leaves hour 23 with the old minute 6. In 12-hour mode, 12 AM is hour 0 and 12 PM
    // stays 12. Empty text is accepted as 0:00.
    const Case cases[] = {
        {"13:00", kTimeMode12Hour, false, 5, 6}, {"00:30 AM", kTimeMode12Hour, false, 5, 6},
        {"24:00", kTimeMode24Hour, false, 5, 6}, {"23:60", kTimeMode24Hour, false, 23, 6},
        {"23:59:60", kTimeMode24Hour, false, 23, 59}, {"12:30 PM", kTimeMode12Hour, true, 12, 30},
        {"12:30 AM", kTimeMode12Hour, true, 0, 30}, {"", kTimeMode24Hour, true, 0, 0},
        {"-1:00", kTimeMode24Hour, false, 5, 6},
    };
    for (const Case& c : cases) {
        tDateTime d = At(5, 6, 7, 3, 3, 2003);
        EXPECT_EQ(ParseTimeOfDay(tString(c.text), d, c.mode), c.ok) << c.text;
        EXPECT_EQ(d.hour, c.hour) << c.text;
        EXPECT_EQ(d.minute, c.minute) << c.text;
        // The date is reset only on success; a refused text keeps 2003.
        EXPECT_EQ(d.year, c.ok ? 2000 : 2003) << c.text;
    }
}

} // namespace

} // namespace time_of_day_test
