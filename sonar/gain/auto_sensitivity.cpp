/*
 * Turns one column's noise bytes into that column's sensitivity and gain byte. AutoSensitivity
 * scans the row against two thresholds, feeds the counts and maxima into rings and moving
 * averages, and derives a clip state and a recommendation from them. The step feeds itself: the
 * gain it stores is the base of the next column's working threshold. The clip floor travels
 * through the clip table, where the sensitivity curve reads it later in the same step, so the
 * floor must be set before any conversion.
 */
#include "sonar/gain/auto_sensitivity.h"

#include <initializer_list>

#include "host/identity/board.h"
#include "kernel/trace.h"
#include "lib/math/math_round.h"
#include "sonar/gain/channel_clip_table.h"
#include "sonar/gain/channel_value_limits.h"
#include "sonar/gain/gain_tables.h"
#include "sonar/gain/sensitivity_gain.h"
#include "sonar/records/sonar_records.h"

namespace {

// The first six samples are left out of every noise figure, so the mean divides by 194 and not by
// 200.
constexpr i32 kFirstScannedSample = 6;
constexpr i32 kScannedSamples = kAutoNoiseSamples - kFirstScannedSample; // 194
// Two thirds of the 1920 display rows; a mean bottom row of 1280 gives exactly a = 10 in
// MoveDriftCounter.
constexpr i32 kRowsPerDriftStep = 1280;


i32 Clamp(i32 v, i32 lo, i32 hi) { return v < lo ? lo : v > hi ? hi : v; }

struct tNoiseScan {
    i32 maximum = 0;
    i32 sum = 0;
    i32 aboveNoise = 0;
    i32 aboveWorking = 0;
    u32 atOrAboveMinimum = 0;
};

tNoiseScan ScanNoise(const u8* noise, i32 noiseThreshold, i32 workingThreshold, i32 minimum) {
    tNoiseScan scan;
    for (i32 i = kFirstScannedSample; i < kAutoNoiseSamples; ++i) {
        const i32 v = noise[i];
        if (v > scan.maximum) scan.maximum = v;
        scan.sum += v;
        if (v > noiseThreshold) ++scan.aboveNoise;
        if (v > workingThreshold) ++scan.aboveWorking;
        if (v >= minimum) ++scan.atOrAboveMinimum;
    }
    return scan;
}

// Step 4: the 20-column ring of counts judges how busy the noise row has been.
void UpdateCountRing(tAutoSensitivityShared& shared, u32 count) {
    const u32 slot = shared.fillIndex < kCountRingSlots ? shared.fillIndex : 0;
    shared.countRing[slot] = count;
    u32 sum = 0;
    for (u32 c : shared.countRing) sum += c;
    // At the default 50 per cent the limit is 960: a sum of 960 leaves quiet alone, 961 clears it.
    // Quiet is not set again here; the shared Reset does that. The 64-bit products cannot
    // overflow.
    if (u64(sum) * 100 > u64(shared.countPercentage) * 1920) shared.quiet = 0;
    shared.fillIndex = slot + 1 < kCountRingSlots ? slot + 1 : 0;
    shared.noiseFraction = f32(sum) / 4000.0f;
}

// Step 5: the largest column maximum of the frequency's recent columns.
i32 UpdatePeakRing(tAutoSensitivityShared& shared, u32 frequency, i32 columnMaximum) {
    const u32 f = FrequencyRow(frequency);
    const u32 used = shared.peakCount >= 1 && shared.peakCount <= kPeakRingSlots ? shared.peakCount : kPeakRingSlots;
    u32& index = shared.peakIndex[f];
    // An index left past the end by a smaller peakCount restarts at 0.
    if (index >= used) index = 0;
    shared.peaks[f][index] = u8(columnMaximum);
    index = index + 1 < used ? index + 1 : 0;
    i32 peak = 0;
    for (u32 i = 0; i < used; ++i)
        if (shared.peaks[f][i] > peak) peak = shared.peaks[f][i];
    return peak;
}

// Step 6: the clip state climbs while the working threshold is crossed and sinks
// otherwise.
i32 NextClipState(i32 clipState, i32 aboveWorking, u32 level) {
    if (level == 0) return 0;
    i32 count = aboveWorking > 10 ? 10 : aboveWorking;
    if (clipState > 190) count /= 2;
    // One crossing holds the state, ten add 9, and none takes off 3 (the 1 here and 2 more below).
    // Above 190 the count is halved, so the climb is at most 4 and a single crossing already
    // sinks.
    i32 next = clipState + count - 1;
    if (count == 0) next -= 2;
    return Clamp(next, 0, kClipStateMaximum);
}

u32 ClipClass(i32 clipState) {
    if (clipState > 320) return 5;
    if (clipState > 288) return 4;
    if (clipState > 219) return 3;
    if (clipState >= 147) return 2;
    return clipState >= 2 ? 1 : 0;
}

u32 NoiseClass(i32 smoothedNoise) {
    // The smoothed value settles near 100 times a steady count, so this division gives back
    // roughly the number of samples above the noise threshold.
    const i32 n = smoothedNoise / 100;
    if (n > 30) return 5;
    if (n > 20) return 4;
    if (n > 10) return 3;
    if (n > 5) return 2;
    return n > 0 ? 1 : 0;
}

// Step 11's drift counter (in fifths): it follows the bottom's row, so that a bottom low
// on the screen lowers the recommended sensitivity. Returns the accumulator's move.
i32 MoveDriftCounter(tAutoSensitivityState& state, i32 y, i32 maximum, i32& r) {
    state.bottomRow.Add(y);
    const i32 a = (10 * state.bottomRow.Mean()) / kRowsPerDriftStep;
    i32& counter = state.driftCounter;
    if (a > 10) {
        if (y > kRowsPerDriftStep) ++counter;
    } else {
        if (y < kRowsPerDriftStep) --counter;
        if (y > kRowsPerDriftStep && a == 10) ++counter;
    }
    // Near the screen's lower and upper ends the counter skips ahead. With y = 1850 and a mean as
    // low, 3 becomes 4 and then 8, a whole step sooner; with y = 300, 7 becomes 6 and then 1.
    if (y >= 1824 && counter % 5 == 4) counter += 4;
    if (y <= 384 && counter % 5 == 1) counter -= 5;
    counter = Clamp(counter, 0, 5 * maximum);

    i32 move = 0;
    // The gain is only ever raised to the counter's whole step; a gain already there or higher
    // stays, and the move is 0.
    if (counter / 5 > r) {
        const i32 remainder = counter % 5;
        if (remainder <= 1) move = -1;
        if (remainder >= 3) move = 1;
        r = counter / 5;
    }
    return move;
}

} // namespace

void tAutoSensitivityState::Reset() {
    clipState = 0;
    countAboveWorking = 0;
    smoothedNoise = 0;
    driftCounter = 0;
    // Each average is rebuilt from its own size and scale, so the 60-column recommendation window
    // survives the reset.
    for (tMovingAverage* a : {&peakAverage, &peakHold, &bottomRow, &measured, &recommendation, &noiseAverage})
        *a = tMovingAverage(a->Size(), a->Scale());
    clipLevel = 0;
    gain = 0;
}

// The count percentage and peakCount return to their defaults too, not just the rings.
void tAutoSensitivityShared::Reset() { *this = tAutoSensitivityShared{}; }

i32 AverageRecommendation(tMovingAverage& average, i32 sensitivity) {
    average.Add(sensitivity);
    if (average.Mean() > 100) {
        average.Reset(100);
        DbgPrintf("Recommend clip - %i", 100);
    }
    return average.Mean();
}

tAutoSensitivityOutput AutoSensitivity(tAutoSensitivityState& state, tAutoSensitivityShared& shared,
                                       const tAutoSensitivityInput& in) {
    tAutoSensitivityOutput out;
    if (!in.noise) return out;
    const u32 f = in.search.frequency;
    const tChannelValueLimits l = ChannelValueLimits(f);

    // 1. Thresholds.
    const i32 rvg = RangeVariedGain(f, in.search.displayedSpan);
    // Starts from the previous column's gain; after a reset that is 0, and the channel minimum
    // takes over below.
    i32 working = state.gain;
    if (in.automaticLevel == 1) working += 6;
    if (in.automaticLevel == 3) working -= 3;
    working += rvg;
    if (working > 255) working = 255;
    if (working < l.minimum) working = l.minimum;
    const i32 noiseThreshold = in.bottomEchoLevel > 27 ? in.bottomEchoLevel - 27 : 0;

    // 2-3. The noise row.
    const tNoiseScan scan = ScanNoise(in.noise, noiseThreshold, working, l.minimum);
    state.countAboveWorking = scan.aboveWorking;
    state.smoothedNoise = state.smoothedNoise * 9 / 10 + 10 * scan.aboveNoise;

    // 4-5. Count ring, noise average, peaks.
    UpdateCountRing(shared, scan.atOrAboveMinimum);
    state.noiseAverage.AddScaled(f32(scan.sum) / f32(kScannedSamples));
    const i32 peak = UpdatePeakRing(shared, f, scan.maximum);
    state.peakAverage.Add(peak);
    // A higher peak takes over the hold at once, while lower ones only pull it down through the
    // average.
    if (peak > state.peakHold.Mean()) {
        state.peakHold.Reset(peak);
        out.noisePeak = peak;
    } else {
        state.peakHold.Add(peak);
        out.noisePeak = state.peakHold.Mean();
    }

    // 6-7. Clip state, class and floor.
    state.clipState = NextClipState(state.clipState, scan.aboveWorking, in.automaticLevel);
    out.clipClass = ClipClass(state.clipState);
    // Must precede the conversions below, which read this floor. The largest state, 381, gives 76
    // plus the minimum.
    SetClipFloor(f, u8(state.clipState / 5 + l.minimum));

    // 8-9. Clip output.
    out.clipOutput = in.clipOutput;
    if (!in.fixedClip) {
        const u32 raise[4] = {0, 0, 1, 2};
        // The level test also keeps the index inside raise. Class 4 at level 3 gives 6, which is
        // cut to 5.
        out.clipOutput = in.automaticLevel == 0 || in.automaticLevel > 3 ? 0 : out.clipClass + raise[in.automaticLevel];
        if (out.clipOutput > 5) out.clipOutput = 5;
    }
    if (in.noiseSetting) {
        u32 noiseClass = NoiseClass(state.smoothedNoise);
        // The cap shortens the recovery: without new noise 4000 falls to 3600, 3240 and 2916, so
        // class 5 ends after three columns.
        if (state.smoothedNoise / 100 > 40) state.smoothedNoise = 4000;
        if (PresetRow(in.search.preset) == 1 && SearchRangeForModel(in.search) < 15.0f) noiseClass = 0;
        // Noise can raise the clip output even when it is held fixed, but does not lower it.
        if (noiseClass > out.clipOutput) out.clipOutput = noiseClass;
    }

    // 10. Measured sensitivity from the bottom echo.
    i32 measured = 0;
    // While searching, 0 goes into the average, so the measured sensitivity fades instead of
    // dropping at once.
    if (!in.search.searching) {
        measured = GainToSensitivity(in.bottomEchoLevel - rvg, f);
        if (measured < 0) measured = 0;
    }
    state.measured.Add(measured);
    out.measured = state.measured.Mean();

    // 11. Recommendation.
    const i32 noiseAverage = RoundToInt(state.noiseAverage.ScaledMean());
    const i32 peakAverage = state.peakAverage.Mean();
    // r is a gain, so a larger r means a lower sensitivity. Noise average 20, peak average 60,
    // level 2 and clip output 2 give 60 + 5 + 2 = 67; with limits 1..254, no range-varied gain and
    // a floor below 67, that is 59 per cent.
    i32 r = (noiseAverage + peakAverage) / 2;
    if (in.automaticLevel == 1) r += 4;
    if (in.automaticLevel == 2) r = peakAverage + 5;
    if (in.automaticLevel == 3) r = peakAverage + 9;
    r += i32(out.clipOutput);
    i32 accumulator = -(in.offset / 2);
    // May raise r, so it has to run before r is converted.
    accumulator += MoveDriftCounter(state, in.bottomRow, l.maximum, r);
    i32 recommended = GainToSensitivity(r - rvg, f);
    if (recommended < out.measured) recommended = out.measured;
    if (recommended > 100) recommended = 100;
    out.recommended = AverageRecommendation(state.recommendation, recommended);

    // 12. Accumulator.
    out.accumulator = Clamp(accumulator + out.recommended, 0, 100);

    // 13. The column's sensitivity and gain.
    i32 sensitivity = in.manualSensitivity;
    if (in.automatic) {
        sensitivity = out.recommended + in.offset;
        if (sensitivity > 100) sensitivity = 100;
        if (sensitivity < out.measured) sensitivity = out.measured;
    }
    // Applied last, so the cap wins even over the measured sensitivity.
    if (sensitivity > in.sensitivityCap) sensitivity = in.sensitivityCap;
    out.sensitivity = sensitivity;
    out.gain = SensitivityToGain(sensitivity, f);
    state.gain = out.gain;
    return out;
}

void SetClipLevel(tAutoSensitivityState& state, i32 level, u32 frequency) {
    state.clipLevel = level;
    ApplyClipLevel(state, frequency);
}

// The floor holds until AutoSensitivity next runs on the same frequency index and writes its own.
void ApplyClipLevel(const tAutoSensitivityState& state, u32 frequency) {
    SetClipFloor(frequency, u8(state.clipLevel / 5 + ChannelValueLimits(frequency).minimum));
}
