/*
 * Integer arithmetic maps a depth-ordered column onto ring samples. SubtractFlasherIceRamp changes
 * the column in place, so its effect shows only in a ring made from that column afterwards. The
 * two ring functions are alternatives: each writes the whole buffer, including the spare byte past
 * the last drawn sample.
 */
#include "sonarui/flasher/flasher_ring_samples.h"

#include "lib/math/math_round.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr i32 kLastSample = kFlasherColumnSamples - 1;
constexpr i32 kWholeHalf = 481;
constexpr i32 kGap = 10;
constexpr i32 kZone = 461;
// The zone counts its gap as part of the span: k + 10 runs from 10 to 470 of 480, so neither end
// of the seven units is quite reached.
constexpr i32 kZoneSpan = 480;

// Samples a foot of record 7's range; 0 for a range that has none.
f64 SamplesPerFoot(f32 top, f32 bottom) {
    // An unusable range gives 0, which the callers test before they scale anything by it.
    if (!std::isfinite(top) || !std::isfinite(bottom) || bottom <= top) return 0.0;
    return f64(kFlasherColumnSamples) / (f64(bottom) - f64(top));
}

} // namespace

void SubtractFlasherIceRamp(u8 samples[kFlasherColumnSamples], f32 top, f32 bottom) {
    const f64 s = SamplesPerFoot(top, bottom);
    if (s <= 0.0) return;
    // For a range of 0 to 60 feet, s is 32 and k is 640: sample 0 loses 64, sample 320 loses 32
    // and sample 639 nothing. The cap keeps j inside the column when the range ends above 20 feet.
    const i32 k = std::min(RoundToInt((20.0 - f64(top)) * s), kLastSample);
    if (k <= 0) return;
    const i64 amount = 64 - RoundToInt(f64(top) * 64.0 / 20.0);
    for (i32 j = 0; j < k; ++j) {
        const i64 loss = amount * (k - j) / k;
        samples[j] = u8(std::clamp<i64>(i64(samples[j]) - loss, 0, 255));
    }
}

void FlasherWholeRing(const u8 column[kFlasherColumnSamples], u8 ring[kFlasherRingBuffer]) {
    for (i32 i = 0; i < kFlasherRingSamples; ++i) ring[i] = column[i * kLastSample / (kFlasherRingSamples - 1)];
    ring[kFlasherRingSamples] = 0;
}

void FlasherSplitRing(const u8 column[kFlasherColumnSamples], f32 top, f32 bottom, f32 depthFeet, f32 unitFeet,
                      u8 ring[kFlasherRingBuffer]) {
    // Cleared first, so the gaps, and the whole second half after the early return below, read as
    // 0.
    std::memset(ring, 0, kFlasherRingBuffer);
    for (i32 i = 0; i < kWholeHalf; ++i) ring[i] = column[i * kLastSample / (kWholeHalf - 1)];
    const f64 s = SamplesPerFoot(top, bottom);
    if (s <= 0.0 || !std::isfinite(depthFeet) || !std::isfinite(unitFeet)) return;
    // Rows of the column counted in 64 bits: a depth far off the range gives saturated
    // rows, and their products must not overflow.
    const i64 a = RoundToInt((f64(depthFeet) + f64(unitFeet) - f64(top)) * s);
    // Negative, since the zone runs upwards. With 32 samples a foot, top 0, depth 40 and unit 1, a
    // is 1312 and b is -224; the zone then reads rows 1308 down to 1093.
    const i64 b = RoundToInt((f64(depthFeet) - 6.0 * f64(unitFeet) - f64(top)) * s) - a;
    u8* zone = ring + kWholeHalf + kGap;
    for (i32 k = 0; k < kZone; ++k) {
        const i64 row = a + (i64(kGap + k) * b) / kZoneSpan;
        zone[k] = row >= 0 && row <= kLastSample ? column[row] : 0;
    }
}
