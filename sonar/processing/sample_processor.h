// tSampleProcessor: one channel's column processor. Each column it scores the raw
// samples for bottom-like echoes over the last ten columns, picks the bottom, keeps the
// bottom candidates, estimates the depth and the lock confidence, and tracks whether
// the bottom is locked or still searched for.
#pragma once

#include "kernel/types.h"
#include "sonar/gain/auto_sensitivity.h"
#include "sonar/processing/bottom_tracker.h"

inline constexpr i32 kProcessorSamples = 2000;
inline constexpr i32 kProcessorRows = 1920;
inline constexpr i32 kProcessorRingColumns = 10;
inline constexpr i32 kLockConfidence = 12;  // a confidence from which the bottom is locked
inline constexpr i32 kLostConfidence = 3;   // at or below it a lock is lost

// The score view's output scaling, shared by both channels.
struct tScoreViewState {
    i32 shift = 5;  // 0..31
    i32 level = 0;
};

// One column for the processor.
struct tProcessorColumn {
    u8* display = nullptr;       // kProcessorRows rows; written only by the score view
    f32 unitsPerRow = 0;
    f32 top = 0;
    f32 bottom = 0;
    u32 frequency = 0;           // 0..4; another value is taken as 0
    const u8* raw = nullptr;     // kProcessorSamples samples
    f32 unitsPerSample = 0;
    u8 noiseByte = 0;            // the channel's averaged noise byte
    bool scoreView = false;
};

// What the processor needs of the server beside the column.
struct tProcessorContext {
    u32 preset = 0;              // record 108 (preset 1 picks on raw bytes)
    bool simulation = false;     // simulated columns score by single-column edges
    tScoreViewState* scoreView = nullptr; // required when the column's scoreView is set
};

struct tProcessorResult {
    f32 depth = 0;        // D
    f32 surface = 0;      // S
    f32 drawnBottom = 0;  // B
};

// What the bottom pick decided.
struct tBottomPick {
    i32 sample = 0;       // c
    i32 confidence = 0;   // 0, 1 or 3
    f32 surface = 0;      // S: depth of the first echo
};

class tSampleProcessor {
public:
    tSampleProcessor();
    // Back to the state after construction (searching, depth 60, empty rings).
    void Reset();

    // One column; true when the bottom is locked. A column with units per sample of 0 or
    // less is ignored (false).
    bool ProcessColumn(const tProcessorColumn& column, const tProcessorContext& context, tProcessorResult& out);

    // --- The column steps, public for tests. ---------------------------------------
    // Rebuilds the working ring for a new span (slots of span 0 stay as they are).
    void RescaleHistory(f32 newSpan);
    void EdgeSum4();
    void EdgeDiff1();
    void DepthWeight(f32 span, f32 u, const u8* raw);
    void EchoScore(const u8* raw);
    tBottomPick PickBottom(const u8* raw, f32 u, i32 p, i32 echoLevel, u32 f);
    // Scores the candidates; the mean echo goes to *meanEcho; true when suspect.
    bool TrackCandidates(i32 pickConfidence, i32 c, f32 echoDepth, f32 u, const u8* raw, f32 v, f32 limit,
                         i32 peak, i32* meanEcho, u32 preset);
    // The lock confidence (returned) and the depth *depth from the candidates.
    i32 EstimateDepth(f32 gate, f32 gate2, f32 chosen, f32 u, i32 peak, i32 meanEcho, bool suspect, u32 preset,
                      f32* depth);

    // --- State (read by the gain and range steps). ----------------------------------
    tBottomTracker candidates;
    f32 depth = 60.0f;
    f32 displayedSpan = 60.0f;
    i32 searchCountdown = 0;
    i32 confidence = 0;      // 0..42
    i32 bottomEchoLevel = 0;

    i32 storedRing[kProcessorRingColumns][kProcessorSamples];
    f32 storedSpan[kProcessorRingColumns] = {};
    f32 lastSpan = 0;
    i32 workingRing[kProcessorRingColumns][kProcessorSamples];
    i32 ringIndex = 0;

    i32 score[kProcessorSamples];
    i32 echoPosition[kProcessorSamples];

    i32 thicknessAccumulator = 0;   // hundredths of a unit
    i32 drawnBottomAccumulator = 0; // hundredths of a unit

    tAutoSensitivityState autoSensitivity;

    u8 searching = 1;
    u8 rejection = 0;
    i32 lockedCount = 0;
    f32 presetDepth = 60.0f; // the smoothed depth of preset 1
};
