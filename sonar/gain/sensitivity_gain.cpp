#include "sonar/gain/sensitivity_gain.h"

#include "sonar/gain/channel_clip_table.h"
#include "sonar/gain/channel_value_limits.h"

namespace {


// Width of the lower part of the curve; the fixed limits give 223. Limits that leave
// no width would divide by zero: take 1.
i32 CurveWidth(const tChannelValueLimits& l) {
    const i32 width = l.maximum - l.minimum - 30;
    return width > 0 ? width : 1;
}

} // namespace

u8 SensitivityToGainWithFloor(i32 sensitivity, u32 frequency, u8 floor) {
    const tChannelValueLimits l = ChannelValueLimits(frequency);
    // 64-bit: a sensitivity far outside 0..100 must not overflow before the byte cut.
    const i64 s = sensitivity;
    const i64 value = s > 70 ? l.minimum - s + 100 : l.minimum + 30 + (i64(CurveWidth(l)) * (70 - s)) / 70;
    const u8 gain = u8(value);
    return gain < floor ? floor : gain;
}

u8 SensitivityToGain(i32 sensitivity, u32 frequency) {
    return SensitivityToGainWithFloor(sensitivity, frequency, GetClipFloor(frequency));
}

i32 GainToSensitivityWithFloor(i32 gain, u32 frequency, u8 floor) {
    const tChannelValueLimits l = ChannelValueLimits(frequency);
    const i64 g = gain > i32(floor) ? gain : i32(floor);
    if (g < l.minimum + 30) return i32(l.minimum - g + 100);
    return i32(70 + ((l.minimum - g + 30) * 70) / CurveWidth(l));
}

i32 GainToSensitivity(i32 gain, u32 frequency) {
    return GainToSensitivityWithFloor(gain, frequency, GetClipFloor(frequency));
}
