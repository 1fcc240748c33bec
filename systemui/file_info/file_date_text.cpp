/*
 * Turns a file's time stamp into date and time text that follows the clock settings.
 */
#include "systemui/file_info/file_date_text.h"

#include "lib/time/datetime.h"
#include "lib/time/time_of_day.h"

namespace {

tString TwoDigits(u16 value) { return tString(u32(value), 2, '0'); }

} // namespace

tString FileDateText(i32 secondsSince2000, const tClockSettings& clock) {
    if (secondsSince2000 == 0) return tString();
    const tDateTime date(secondsSince2000);
    const bool dayFirst = clock.flag != 0;
    // 5 March 2024 starts with "03/05/2024" when the flag is 0 and with "05/03/2024" otherwise;
    // the time follows a space.
    tString text = TwoDigits(dayFirst ? date.day : date.month);
    text.Append('/');
    text += TwoDigits(dayFirst ? date.month : date.day);
    text.Append('/');
    text += tString(u32(date.year), 4, '0');
    text.Append(' ');
    tString time;
    FormatTimeOfDay(date, time, clock.mode, 0, false);
    text += time;
    return text;
}
