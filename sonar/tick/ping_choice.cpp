#include "sonar/tick/ping_choice.h"

#include "lib/math/math_round.h"
#include "sonar/tick/ping_tables.h"

namespace {

constexpr u32 kSlowestSpeedIndex = kPingSpeedCount - 1;
constexpr u32 kLowestUsualSpeedIndex = 2;
constexpr i16 kSearchRowFloorLimit = 15; // a bound this low searches from row 0 only
constexpr i32 kLowestRangeClassValue = 10;
constexpr i16 kDoubledIntervalRange = 1000; // the alternate's low frequencies ping half as often below it

// The range row: with the search span driving it, past every row whose limit is below the
// span; then past every row whose range is below the range end.
i32 ChooseRangeRow(bool spanDriven, f32 span, f32 rangeEnd) {
    i32 row = 0;
    if (spanDriven) {
        while (RangeRow(row).limit < span && RangeRow(row).limit < kRangeRowLastLimit) ++row;
    }
    while (RangeRow(row).range < rangeEnd && RangeRow(row).limit != kRangeRowLastLimit) ++row;
    return row;
}

// The range of the first row whose limit reaches the span, searching no further than the
// row whose limit is the bound.
f32 ChooseSearchSpan(i16 bound, f32 span) {
    i32 row = 0;
    if (bound > kSearchRowFloorLimit) {
        while (RangeRow(row).limit < span && RangeRow(row).limit < bound) ++row;
    }
    return f32(RangeRow(row).range);
}

} // namespace

u32 PingSpeedIndex(f32 pingSpeed, u32 globalModeWord) {
    const f32 s = (pingSpeed >= -1.0f && pingSpeed <= 1.0f) ? pingSpeed : 0.0f;
    const i32 index = i32(kSlowestSpeedIndex) - RoundToInt((s + 1.0f) * 0.5f * 4.0f);
    if (index < i32(kLowestUsualSpeedIndex) && globalModeWord != kWideSpeedModeWord) return kLowestUsualSpeedIndex;
    return u32(index);
}

void ClampPingValues(u32& first, u32 interval, u32& third) {
    if (first > 0 && u64(interval) * 1000 / first < 100) {
        first = interval * 10;
        third = interval * 5;
    }
}

u32 ChoosePingParameters(const tPingChoiceInput& in, u32& channel, u32& alternateIndex,
                         tPingRow (&rows)[kPingChannelCount]) {
    // 1. The channel and its frequency.
    channel = (in.alternateRequest && channel != 1) ? 1 : 0;
    alternateIndex = channel == 0 ? in.record5B : in.record5C;
    tPingRow& row = rows[channel];
    const f32 span = in.searchSpan[channel];
    const bool spanDriven = in.record5A && !in.autoScaleOverride;

    if (in.fixedParameters) {
        // 2. Only the search span follows the range.
        row.searchSpan = in.rangeEnd;
    } else {
        // 3, 4. Speed index and range row.
        const u32 speed = PingSpeedIndex(in.pingSpeed, in.globalModeWord);
        const tRangeRow& range = RangeRow(ChooseRangeRow(spanDriven, span, in.rangeEnd));

        // 5. Interval and scale.
        u32 interval = u32(range.interval[speed]);
        row.scale = u16(range.scale);
        if (!in.alternateRequest && (alternateIndex == 1 || alternateIndex == 2) && range.range < kDoubledIntervalRange) {
            interval *= 2;
        }
        if (in.simulationOn) interval = speed * 20 + 30;
        row.interval = interval;

        // 6. Search span.
        row.searchSpan = ChooseSearchSpan(spanDriven ? kRangeRowLastLimit : range.limit, span);

        // 7. Range class.
        i32 v = RoundToInt(in.rangeEnd);
        if (v < kLowestRangeClassValue) v = kLowestRangeClassValue;
        if (spanDriven && in.rangeFlag) v = RoundToInt(span);
        row.rangeClass = RangeClassOf(v);

        // 8. Ping values.
        const tPingValue& entry = PingValue(alternateIndex, row.rangeClass, row.subIndex);
        row.first = entry.first;
        row.third = entry.third;
        row.tableValue = entry.value;
    }

    // 9, 10.
    ClampPingValues(row.first, row.interval, row.third);
    if (in.fixedInterval) row.interval = in.fixedIntervalValue;
    return channel;
}
