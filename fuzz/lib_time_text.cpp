// Time-of-day text and calendar conversions over arbitrary input: a text that parses
// formats back to a text that parses to the same time; conversions and rules stay
// defined for any field values; no heap block is left behind.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_input.h"
#include "kernel/heap.h"
#include "lib/time/calendar_rules.h"
#include "lib/time/datetime.h"
#include "lib/time/holidays.h"
#include "lib/text/string.h"
#include "lib/time/time_of_day.h"

namespace {

u16 Take16(const uint8_t*& p, size_t& n) {
    u16 v = 0;
    for (int i = 0; i < 2 && n > 0; ++i, --n) v = static_cast<u16>(v << 8 | *p++);
    return v;
}

void Exercise(const uint8_t* data, size_t size) {
    const uint8_t* p = data;
    size_t n = size;
    tDateTime d;
    d.second = Take16(p, n);
    d.minute = Take16(p, n);
    d.hour = Take16(p, n);
    d.day = Take16(p, n);
    d.month = Take16(p, n);
    d.year = Take16(p, n);
    const u16 extra = Take16(p, n);

    // Conversions of any field values.
    const i32 seconds = d.ToSeconds();
    tDateTime back(seconds);
    Check(back.month >= 1 && back.month <= 12 && back.day >= 1 && back.day <= 31);
    Check(seconds < 0 || back.ToSeconds() == seconds);
    Check(DayOfWeek(seconds) >= 0 && DayOfWeek(seconds) <= 6);
    RuleTime(extra % 9, extra >> 8, d.month, d.year, d.hour, d.day);
    tDaylightRule rule;
    rule.start = tDayRule{static_cast<u32>(d.second % 9), static_cast<u32>(d.minute % 9), d.day, d.month};
    DaylightOffset(d, rule);
    HolidayTime(d.year, extra % 21 - 1, nullptr, nullptr);

    for (i32 mode = 0; mode <= 2; ++mode) {
        tString formatted;
        FormatTimeOfDay(d, formatted, mode, extra & 1 ? ' ' : 0, extra & 2);
        Check(formatted.Length() <= 32);
    }

    // Parsing arbitrary text, then the parsed time formatted and read again.
    const tString text(reinterpret_cast<const char*>(p), static_cast<int>(n));
    for (i32 mode = 0; mode <= 2; ++mode) {
        tDateTime parsed;
        if (!ParseTimeOfDay(text, parsed, mode)) continue;
        Check(parsed.hour <= 23 && parsed.minute <= 59 && parsed.second <= 59);
        Check(parsed.day == 1 && parsed.month == 1 && parsed.year == 2000);
        const i32 fmtMode = mode == kTimeMode12Hour ? kTimeMode12Hour : kTimeMode24Hour;
        tString again;
        FormatTimeOfDay(parsed, again, fmtMode, '0', true);
        tDateTime reparsed;
        Check(ParseTimeOfDay(again, reparsed, fmtMode));
        Check(reparsed.ToSeconds() == parsed.ToSeconds());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1024) return 0;
    const u32 baseline = HeapBytesInUse();
    Exercise(data, size);
    Check(HeapBytesInUse() == baseline);
    return 0;
}
