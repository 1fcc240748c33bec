// tSampleHistory: a channel's state carried from column to column for the drawn column:
// the range it was set up for, the noise-floor suppression's floor levels and quiet-run
// average, and the first-pass flags of the suppression and of the row smoothing.
//
// Setup runs at every chart rebuild; the next column after it starts both passes afresh.
#pragma once

#include "kernel/types.h"
#include "lib/math/moving_average.h"

inline constexpr i32 kSampleHistoryRows = 1920;
// A floor value is 16 x the floor level; a fresh or cleared row holds 8.
inline constexpr i32 kFreshNoiseFloor = 8;

class tSampleHistory {
public:
    tSampleHistory();

    // Stores the range and the suppression mode (0 off, 1..3) and sets both first-pass
    // flags.
    void Setup(f32 unitsPerRow, f32 rangeTop, f32 rangeBottom, u32 mode);

    f32 UnitsPerRow() const { return unitsPerRow_; }
    f32 RangeTop() const { return rangeTop_; }
    f32 RangeBottom() const { return rangeBottom_; }
    u32 Mode() const { return mode_; }

    // The first pass of each user re-seeds its state from the column it is given, then
    // clears the flag.
    bool SuppressionFirstPass() const { return suppressionFirstPass_ != 0; }
    void SetSuppressionFirstPass(bool on) { suppressionFirstPass_ = on ? 1 : 0; }
    bool SmoothingFirstPass() const { return smoothingFirstPass_ != 0; }
    void SetSmoothingFirstPass(bool on) { smoothingFirstPass_ = on ? 1 : 0; }

    // Suppresses the noise floor of a drawn column x (1920 rows) by the mode's ramp:
    // rows down to the length n (1920 when n < 2 or n > 1920) that rise above the slowly
    // followed floor keep what rises above it. `quiet` is the byte below which a row is
    // quiet. Mode 0 changes nothing.
    void SuppressNoiseFloor(u8* x, u8 quiet, i32 n);

    i32* NoiseFloor() { return noiseFloor_; }
    const i32* NoiseFloor() const { return noiseFloor_; }
    // The floor levels of the 1920 rows (each value / 16, kept within 0..255).
    void FloorLevels(u8* out) const;
    tMovingAverage& QuietPosition() { return quietPosition_; }

private:
    f32 unitsPerRow_ = 0;
    f32 rangeTop_ = 0;
    f32 rangeBottom_ = 0;
    u32 mode_ = 0;
    u8 suppressionFirstPass_ = 1;
    u8 smoothingFirstPass_ = 1;
    i32 noiseFloor_[kSampleHistoryRows];
    tMovingAverage quietPosition_; // the last 10 quiet-run positions
};
