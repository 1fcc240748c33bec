// The automatic sensitivity step: once per column, from the channel's 200 noise bytes,
// it judges the noise and clutter, keeps a clip floor and a clip class, recommends a
// sensitivity that follows the bottom's position and gives the column's gain byte.
// It runs in the sonar tick (timer interrupt): it neither blocks nor takes a mutex;
// it only traces.
#pragma once

#include "kernel/types.h"
#include "lib/math/moving_average.h"
#include "sonar/gain/search_range.h"

inline constexpr i32 kAutoNoiseSamples = 200;
inline constexpr u32 kCountRingSlots = 20;
inline constexpr u32 kPeakRingSlots = 10;
inline constexpr u32 kCountRingPercentageDefault = 50;
inline constexpr i32 kClipStateMaximum = 381;

// A column processor's own fields of the step (one per channel; the column processor
// embeds it and resets it with the processor).
struct tAutoSensitivityState {
    i32 clipState = 0;
    i32 countAboveWorking = 0;
    i32 smoothedNoise = 0;
    i32 driftCounter = 0;       // in fifths of a gain step, 0..1270
    tMovingAverage peakAverage{10, 100.0f};
    tMovingAverage peakHold{10, 100.0f};
    tMovingAverage bottomRow{10, 100.0f};
    tMovingAverage measured{10, 100.0f};
    tMovingAverage recommendation{60, 100.0f};
    // The channel's noise average (the column processing rounds its scaled mean into the
    // averaged noise byte; the debug window shows it).
    tMovingAverage noiseAverage{10, 100.0f};
    i32 clipLevel = 0;          // stored by the clip-level setters
    u8 gain = 0;                // the last column's gain byte

    // Back to the state of a fresh processor (moving averages emptied).
    void Reset();
};

// State of the step that both channels share (the server keeps one).
struct tAutoSensitivityShared {
    u32 countRing[kCountRingSlots] = {};  // samples at or above the minimum, per column
    u32 fillIndex = 0;                    // the slot written next
    u32 countPercentage = kCountRingPercentageDefault; // ring sum limit, per cent of 1920
    u8 quiet = 1;                         // cleared when the ring sum passes the limit
    f32 noiseFraction = 0;                // ring sum / 4000
    // The column maxima of each frequency index; peakCount entries are used (1..10).
    u8 peaks[5][kPeakRingSlots] = {};
    u32 peakIndex[5] = {};
    u32 peakCount = kPeakRingSlots;

    void Reset();
};

struct tAutoSensitivityInput {
    const u8* noise = nullptr;     // kAutoNoiseSamples bytes
    i32 manualSensitivity = 0;     // the channel's sensitivity value
    bool automatic = false;        // the channel's automatic sensitivity flag
    i32 offset = 0;                // the user's offset to the automatic sensitivity
    u32 automaticLevel = 0;        // second value of the channel's record 6 (0..3)
    bool noiseSetting = false;     // record 5's noise byte
    bool fixedClip = false;        // the clip output stays at clipOutput
    u32 clipOutput = 0;            // the current clip output (the ping row's sub-index)
    i32 bottomRow = 0;             // the channel's bottom row (0..1920)
    i32 sensitivityCap = 100;
    i32 bottomEchoLevel = 0;       // of the column processor
    // The processor's bottom state (frequency index, preset, searching, span).
    tSearchRangeInput search;
};

struct tAutoSensitivityOutput {
    u32 clipOutput = 0;            // 0..5: the ping row's sub-index
    u32 clipClass = 0;             // 0..5
    u8 gain = 0;                   // the column's gain byte
    i32 noisePeak = 0;
    i32 recommended = 0;           // recommended sensitivity 0..100
    i32 accumulator = 0;           // 0..100
    i32 sensitivity = 0;           // the channel's sensitivity setting (capped output)
    i32 measured = 0;              // the channel's measured sensitivity
};

// One column's step. Reads and writes the clip floor of the frequency index.
tAutoSensitivityOutput AutoSensitivity(tAutoSensitivityState& state, tAutoSensitivityShared& shared,
                                       const tAutoSensitivityInput& in);

// Adds a sensitivity to the recommendation average and returns its mean; a mean past 100
// refills the average with 100 and traces "Recommend clip - 100".
i32 AverageRecommendation(tMovingAverage& average, i32 sensitivity);

// The clip-level setters: store the level and set the clip floor to level / 5 + the
// minimum; apply again from the stored level.
void SetClipLevel(tAutoSensitivityState& state, i32 level, u32 frequency);
void ApplyClipLevel(const tAutoSensitivityState& state, u32 frequency);
