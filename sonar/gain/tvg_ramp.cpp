#include "sonar/gain/tvg_ramp.h"

#include "kernel/trace.h"
#include "lib/math/math_round.h"
#include "sonar/gain/gain_tables.h"

tTvgEnds TvgEnds(const tTvgSettings& settings) {
    tTvgEnds ends;
    ends.rvg = RangeVariedGain(settings.frequency, settings.rangeBottom);
    ends.t = 25 * i32(settings.third);
    // A shifted range loses the part of the ramp above its top; a range whose top is not
    // above its bottom (refused by the range settings) keeps no ramp.
    if (settings.rangeTop > 0.0f) {
        const f32 cut = f32(ends.t) * settings.rangeTop / settings.rangeBottom;
        if (settings.rangeBottom > 0.0f && cut <= f32(ends.t)) ends.t -= RoundToInt(cut);
        else ends.t = 0;
    }
    return ends;
}

namespace {

u8 RampRow(const tTvgEnds& e, i32 row) { return u8(e.rvg + (i64(e.t) * (kTvgRows - row)) / kTvgRows); }

} // namespace

bool UpdateTvgRamp(tTvgRamp& ramp, const tTvgSettings& settings) {
    const tTvgEnds e = TvgEnds(settings);
    // The ends are compared as the bytes the ramp holds (RVG and T + RVG for any T below
    // 1920), so that a T past a byte does not rebuild the ramp on every column.
    if (ramp.rows[kTvgRows - 1] == RampRow(e, kTvgRows - 1) && ramp.rows[0] == RampRow(e, 0)) return false;
    DbgPrintf("Calculating TVG RVG=%i (%i,%i)", e.rvg, e.t, e.rvg);
    for (i32 i = 0; i < kTvgRows; ++i) ramp.rows[i] = RampRow(e, i);
    return true;
}
