// The sonar's per-frequency and per-preset tables of the gain and bottom search: band
// thresholds, low gates, the reference gain and slope of the range-varied gain, and the
// preset search limits. An index out of range reads entry 0.
#pragma once

#include "kernel/types.h"

inline constexpr u32 kBandThresholdCount = 3;

// The three depth spans (display units) that bound the bottom search bands of a
// frequency index, deepest first.
f32 BandThreshold(u32 frequency, u32 k);
// The surface gates (display units): the first is also the short-range band value.
f32 FirstLowGate(u32 frequency);
f32 SecondLowGate(u32 frequency);
// The range-varied gain's reference gain and slope of a frequency index.
i32 ReferenceGain(u32 frequency);
i32 ReferenceSlope(u32 frequency);
// The deepest bottom search of a water-type preset; 0 means no limit.
i32 PresetSearchLimit(u32 preset);

// The range-varied gain term (ref gain - span) x slope / ref gain, truncated and not
// below 0 (0 with the stored tables). A reference gain of 0 gives 0.
i32 RangeVariedGain(u32 frequency, f32 span);
