/*
 * Supplies the constants that the gain step, the TVG ramp and the bottom search look up by
 * frequency index or preset, and works out the range-varied gain from two of them.
 */
#include "sonar/gain/gain_tables.h"

#include "sonar/records/sonar_records.h"

namespace {

// Each row must fall from left to right: RangeBandValue and the search take the first entry as the
// deepest.
constexpr f32 kBandThresholds[kSonarFrequencyCount][kBandThresholdCount] = {
    {1300.0f, 130.0f, 13.0f},
    {3300.0f, 330.0f, 33.0f},
    {1600.0f, 130.0f, 23.0f},
    {400.0f, 130.0f, 13.0f},
    {400.0f, 130.0f, 13.0f},
};
constexpr f32 kFirstLowGate[kSonarFrequencyCount] = {0.5f, 2.0f, 2.0f, 0.5f, 0.5f};
constexpr f32 kSecondLowGate[kSonarFrequencyCount] = {1.2f, 3.0f, 4.0f, 1.0f, 1.0f};
constexpr i32 kReferenceGain[kSonarFrequencyCount] = {10, 10, 10, 10, 10};
constexpr i32 kReferenceSlope[kSonarFrequencyCount] = {0, 0, 0, 0, 0};
constexpr i32 kPresetSearchLimit[kSonarPresetCount] = {0, 60, 400, 0, 0, 0, 0, 0};

} // namespace

f32 BandThreshold(u32 frequency, u32 k) {
    return kBandThresholds[FrequencyRow(frequency)][k < kBandThresholdCount ? k : 0];
}

f32 FirstLowGate(u32 frequency) { return kFirstLowGate[FrequencyRow(frequency)]; }
f32 SecondLowGate(u32 frequency) { return kSecondLowGate[FrequencyRow(frequency)]; }
i32 ReferenceGain(u32 frequency) { return kReferenceGain[FrequencyRow(frequency)]; }
i32 ReferenceSlope(u32 frequency) { return kReferenceSlope[FrequencyRow(frequency)]; }
i32 PresetSearchLimit(u32 preset) { return kPresetSearchLimit[PresetRow(preset)]; }

i32 RangeVariedGain(u32 frequency, f32 span) {
    const i32 reference = ReferenceGain(frequency);
    if (reference == 0) return 0;
    // A reference of 10, a slope of 20 and a span of 4 would give 6 x 20 / 10 = 12.
    const f32 term = (f32(reference) - span) * f32(ReferenceSlope(frequency)) / f32(reference);
    // Not finite, or below 0 (any span past the reference with a positive slope): 0.
    if (!(term > 0.0f)) return 0;
    // Limited before the cast, so the result fits a byte and the conversion stays in range.
    return term >= 255.0f ? 255 : i32(term);
}
