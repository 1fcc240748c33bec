// The flasher's range in display units and where a depth stands on the dial.
#pragma once

#include "kernel/types.h"
#include "sonarui/records/flasher_options.h"

// Ranges the dial can show: both ends finite and within this far of the surface, the end
// below the start, and a span a turn's ticks can cover. Any other range draws no scale,
// ring or indicator.
inline constexpr f32 kFlasherMaxDepth = 1.0e6f;
inline constexpr f32 kFlasherMaxSpan = 1.0e5f;

struct tFlasherRange {
    f32 start = 0; // the depth at step 0
    f32 end = 0;   // the depth at the last step
    f32 span = 0;
    bool operator==(const tFlasherRange&) const = default;
};

// Record 7's top and bottom (feet) with the keel offset (feet), times the display factor.
tFlasherRange FlasherRangeOf(f32 top, f32 bottom, f32 offset, f64 factor);
bool FlasherRangeUsable(const tFlasherRange& range);

// The steps of a turn the range takes: all 184 on the whole ring, the first half on the
// split ring; and the span a whole turn stands for.
i32 FlasherRangeSteps(u16 ringMode);
f64 FlasherTurnSpan(const tFlasherRange& range, u16 ringMode);

// The step of the depth indicator, RoundToInt((depth - start) x 184 / turn span), or -1
// when it has none: an unusable range, a depth that is not finite, or a step outside
// 0 .. the range's steps - 1.
i32 FlasherIndicatorStep(const tFlasherRange& range, f32 depth, u16 ringMode);
