/*
 * Writes a date's time of day as text and reads such text back from fixed character positions.
 * Formatting works on wide copies of the fields, which the mode adjusts before the text is built.
 * Parsing checks each part before storing it and sets the calendar date last.
 */
#include "lib/time/time_of_day.h"

#include "lib/time/datetime.h"
#include "lib/text/string.h"

namespace {

void AppendTwoDigits(tString& text, i64 value) {
    if (value >= 0 && value < 10) text.Append('0');
    text.AppendInt(static_cast<i32>(value));
}

} // namespace

void FormatTimeOfDay(const tDateTime& date, tString& text, i32 mode, u16 fill, bool withSeconds) {
    i64 hour = date.hour;
    i64 minute = date.minute;
    i64 second = date.second;
    if (mode == kTimeMode12Hour) {
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        hour %= 12;
        if (hour == 0) hour = 12;
    } else if (mode == kTimeModeElapsed) {
        const i32 month = date.month < 1 ? 1 : (date.month > 12 ? 12 : date.month);
        // 2000-01-01 gives 730000 + 1 - 730001 = 0, and 03:05 on the next day becomes 27:05. Leap
        // days can be left out, since dates that late are already past 99 hours.
        const i64 days = kMonthBegin[month] + 365LL * date.year + date.day - 730001;
        hour += 24 * days;
        if (hour > 99 || hour < 0 || minute > 59 || second > 59) hour = minute = second = 99;
    }

    text = tString();
    if (fill != 0 && hour >= 0 && hour < 10) text.Append(fill);
    text.AppendInt(static_cast<i32>(hour));
    text.Append(':');
    AppendTwoDigits(text, minute);
    if (withSeconds) {
        text.Append(':');
        AppendTwoDigits(text, second);
    }
    // The suffix needs the date's own hour, because the local one has been reduced to 1..12.
    if (mode == kTimeMode12Hour) text += tString(date.hour < 12 ? " AM" : " PM");
}

bool ParseTimeOfDay(const tString& text, tDateTime& date, i32 mode) {
    i32 hour = text.Mid(0, 1).ToInt();
    const i32 minute = text.Mid(3, 4).ToInt();
    const i32 second = text.Mid(6, 7).ToInt();
    if (mode == kTimeMode12Hour) {
        if (hour < 1 || hour > 12) return false;
        // 12 becomes 0 before the afternoon shift, so 12 AM is 0 and 12 PM is 12.
        if (hour == 12) hour = 0;
        if (text.FindChar('P') >= 0) hour += 12;
    }
    if (hour < 0 || hour > 23) return false;
    date.hour = static_cast<u16>(hour);
    if (minute < 0 || minute > 59) return false;
    date.minute = static_cast<u16>(minute);
    if (second < 0 || second > 59) return false;
    date.second = static_cast<u16>(second);
    date.day = 1;
    date.month = 1;
    date.year = 2000;
    return true;
}
