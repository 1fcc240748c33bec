// The tables from which a column's ping parameters are chosen: the range rows (column
// scale and interval by ping speed), the range class bounds and the ping values by
// operating frequency, range class and sub-index.
#pragma once

#include "kernel/types.h"

inline constexpr i32 kRangeRowCount = 18;
inline constexpr i16 kRangeRowLastLimit = 10000; // the row with this limit ends every search
inline constexpr i32 kPingSpeedCount = 5;

struct tRangeRow {
    i16 limit;
    i16 range;
    i16 scale;
    i16 interval[kPingSpeedCount]; // milliseconds by speed index 0..4
    i16 percent;                   // not read by the parameter choice
};

// Row i (0..17); an index outside the table gives the last row.
const tRangeRow& RangeRow(i32 i);

inline constexpr u32 kRangeClassCount = 9;

// Bound of range class i (0..8); an index outside gives the last bound.
i16 RangeClassBound(u32 i);
// The first class 0..7 whose bound is at least v, else 8.
u32 RangeClassOf(i32 v);

inline constexpr u32 kPingAlternateCount = 5; // operating frequencies 0..4
inline constexpr u32 kPingSubIndexCount = 6;

struct tPingValue {
    u32 first;
    u32 third;
    u16 value; // rows the noise smoothing spans (0 counts as 1)
    u16 zero = 0;
    bool operator==(const tPingValue&) const = default;
};

// The entry of an alternate (frequency) index, range class and sub-index. Any index is
// accepted: an alternate index above 4 selects entry 0, so a stored transducer or channel
// index outside the table never reads past it; a range class above 8 or a sub-index above
// 5 selects the last of its kind.
const tPingValue& PingValue(u32 alternateIndex, u32 rangeClass, u32 subIndex);
