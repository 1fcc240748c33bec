// The echo ring's samples from the latest sonar column: 1920 samples from record 7's range
// top to its bottom (feet) resampled onto the ring's 961 samples.
#pragma once

#include "kernel/types.h"
#include "sonarui/flasher/flasher_ring_mask.h"

inline constexpr i32 kFlasherColumnSamples = 1920;
// The split ring's 962 samples: the whole column on 481, a gap of 10, the bottom zone on
// 461 and a gap of 10 (the last sample lies past the ring's 961 and is never drawn).
inline constexpr i32 kFlasherRingBuffer = kFlasherRingSamples + 1;

// The ice look's surface ramp: from sample 0 to sample k = RoundToInt((20 - top) x s) (s
// samples a foot, k at most 1919), sample j loses (64 - RoundToInt(top x 64 / 20)) x (k -
// j) / k, not below 0. Nothing when k is not above 0 (the range's top at or below 20
// feet, or within half a sample of it) or the range is not usable.
void SubtractFlasherIceRamp(u8 samples[kFlasherColumnSamples], f32 top, f32 bottom);

// The whole ring: ring sample i = column sample i x 1919 / 960.
void FlasherWholeRing(const u8 column[kFlasherColumnSamples], u8 ring[kFlasherRingBuffer]);
// The split ring about a depth (feet on record 7's scale): the whole column on the first
// half, then the bottom zone, which runs from 1 foot below the depth up to about 6 feet
// above it (the offsets are display units: `unitFeet` feet each); a zone sample outside
// the column is 0.
void FlasherSplitRing(const u8 column[kFlasherColumnSamples], f32 top, f32 bottom, f32 depthFeet, f32 unitFeet,
                      u8 ring[kFlasherRingBuffer]);
