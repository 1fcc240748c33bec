// Times of day as text: "13:07", "1:07:09 PM", or elapsed hours "27:05".
#pragma once

#include "kernel/types.h"

class tString;
struct tDateTime;

enum : i32 {
    kTimeMode24Hour = 0, // and every value other than 1 and 2
    kTimeMode12Hour = 1, // "12:05 AM"
    kTimeModeElapsed = 2, // hours since 2000-01-01 00:00, "99:99" beyond 99 hours
};

// The hour is padded to two places with fill, or plain when fill is 0; minutes and
// seconds always have two digits.
void FormatTimeOfDay(const tDateTime& date, tString& text, i32 mode, u16 fill, bool withSeconds);

// Reads "hh:mm" or "hh:mm:ss" (hour at characters 0-1, minute 3-4, second 6-7); in the
// 12-hour mode the hour must be 1..12 and a 'P' anywhere means afternoon. On success the
// date becomes 2000-01-01 at that time. On a range error the result is false and the
// fields set so far stay.
bool ParseTimeOfDay(const tString& text, tDateTime& date, i32 mode);
