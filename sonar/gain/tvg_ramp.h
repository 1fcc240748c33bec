// The time-varied gain ramp of a channel: one byte per display row, falling linearly
// from T + RVG at the top row to RVG at the bottom, T = 25 x the channel's third record 6
// value, cut by the part of the range above its top when the range is shifted.
#pragma once

#include "kernel/types.h"

inline constexpr i32 kTvgRows = 1920;

struct tTvgRamp {
    u8 rows[kTvgRows] = {};
};

struct tTvgSettings {
    u16 third = 0;       // third value of the channel's record 6 block
    f32 rangeTop = 0;
    f32 rangeBottom = 0;
    u32 frequency = 0;   // selects the reference gain and slope
};

// The RVG and T of the settings.
struct tTvgEnds {
    i32 rvg = 0;
    i32 t = 0;
};
tTvgEnds TvgEnds(const tTvgSettings& settings);

// Rebuilds the ramp unless its ends already match; true when it was rebuilt (then the
// line "Calculating TVG RVG=%i (%i,%i)" is traced).
bool UpdateTvgRamp(tTvgRamp& ramp, const tTvgSettings& settings);
