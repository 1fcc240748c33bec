/*
 * Works out three small decisions of the sonar tick on state that the caller owns and passes in
 * again: whether a column is due, how sensitivities and offsets follow a measured value, and which
 * sub-index a ping row carries. Nothing is remembered here between calls.
 */
#include "sonar/tick/tick_steps.h"

#include <algorithm>
#include <limits>

namespace {

constexpr i32 kHighestSensitivity = 100;
constexpr u32 kLimitsPerChannel = 3;

i32 Signed(u16 word) { return i16(word); }
// A signed 16-bit result kept in a u16 word (differences of two sensitivities fit).
u16 Word(i32 value) {
    return u16(i16(std::clamp<i32>(value, std::numeric_limits<i16>::min(), std::numeric_limits<i16>::max())));
}

} // namespace

bool StepCountdown(tTickCountdown& state, u32 now, u32 interval) {
    // The unsigned difference survives the clock's wrap: last 0xFFFFFFF0 and now 0x10 give 32 ms.
    // A clock that stepped back counts as 0.
    const i32 elapsed = std::clamp<i32>(i32(now - state.lastTime), 0, kMaxTickElapsedMs);
    state.lastTime = now;
    state.countdown -= elapsed;
    if (state.countdown >= 1) return false;
    const i32 step = i32(std::min<u32>(interval, u32(std::numeric_limits<i32>::max())));
    const i32 sum = state.countdown + step;
    // Adding the interval keeps the overshoot: -30 with an interval of 100 leaves 70, so the
    // average spacing holds.
    state.countdown = sum < 0 ? step : sum;
    return true;
}

void UpdateSensitivityLimits(tSonarRecord77& limits, u32 channel, bool automatic, const tPingRow& row) {
    if (channel > 1) return;
    const u32 base = channel * kLimitsPerChannel;
    const i32 measured = row.measuredSensitivity;
    if (automatic) {
        limits.sensitivity[base] = row.automaticSensitivity;
        for (u32 k = 1; k < kLimitsPerChannel; ++k) {
            // The ceiling comes before the floor, so the floor wins if they conflict.
            i32 s = std::min(Signed(limits.offset[base + k]) + measured, kHighestSensitivity);
            s = std::max(s, i32(row.sensitivityFloor));
            limits.sensitivity[base + k] = Word(s);
        }
    } else {
        limits.offset[base] = Word(i32(row.automaticSensitivity) - measured);
        for (u32 k = 1; k < kLimitsPerChannel; ++k) {
            limits.offset[base + k] = Word(Signed(limits.sensitivity[base + k]) - measured);
        }
    }
}

void HoldSubIndex(u8 hold, u32& heldSubIndex, tPingRow& row) {
    if (hold) {
        row.subIndex = heldSubIndex;
    } else {
        heldSubIndex = row.subIndex;
    }
}
