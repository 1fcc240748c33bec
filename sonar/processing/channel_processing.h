// The column processing state the sonar server keeps: per channel the column counts,
// gain and lock, the two column processors, the score view, the interference check and
// the last replayed bottom.
#pragma once

#include "kernel/types.h"
#include "sonar/processing/sample_processor.h"

inline constexpr i32 kInterferenceSamples = 190;
inline constexpr i32 kInterferenceLimit = 36100;

// A channel's processing block.
struct tChannelProcessing {
    u8 gain = 0;
    u8 locked = 0;
    u16 measuredSensitivity = 0;
    i16 sensitivitySetting = 0;
    u16 historyLevel = 0;      // the first history word of the ping parameters
    f32 lastDepth = 0;
    f32 lastRangeBottom = 0;
    u16 skipCountdown = 0;
    u32 received = 0;          // columns received
    u32 processed = 0;         // columns processed
    u32 settleCount = 0;       // received count at the last channel or settings change
    u16 surfaceRow = 0;        // of the last processed column, 0..1920
    u16 bottomRow = 1;         // of the last processed column, 1..1920
};

struct tInterferenceState {
    u8 samples[kInterferenceSamples] = {}; // no sonar hardware: they stay 0
    i16 levels[2] = {};
    u32 counter = 0;
    u8 interference = 0;
    u8 seen = 0;
};

// One interference check of the samples at the clock's time: more than ten sums in a row
// above kInterferenceLimit (after the first second) set the interference flags; the
// first sum at or below it after such a run clears the flag. Each change is traced.
void CheckInterferenceAt(tInterferenceState& state, u32 nowMs);

// The newest replayed depth update: the simulator's bottom and whether it is shown.
struct tSimulatedBottom {
    f32 depth = 0;
    u8 shown = 0;
    u8 surfaceBand = 0; // the simulator's surface-band switch (off)
};

struct tSonarByteBlock {
    u32 first = 0;
    u8 rest[8] = {};
};

struct tSonarProcessing {
    tChannelProcessing channel[2];
    tSampleProcessor processor[2];
    tScoreViewState scoreView;
    u8 scoreViewOn = 0;
    tInterferenceState interference;
    tSimulatedBottom simulatedBottom;
    tSonarByteBlock byteBlock;
    // The drawing copy of each channel's display column: noise-floor suppressed, looked
    // at by the fish detection and drawn into the chart views.
    u8 drawingColumn[2][kProcessorRows] = {};
};
