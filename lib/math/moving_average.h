// A moving average over the last N integer samples, with a float scale for fractional
// inputs (AddScaled stores scale x value).
#pragma once

#include "kernel/types.h"

class tMovingAverage {
public:
    tMovingAverage(); // N 10, scale 100.0
    // A ring size below 1 is taken as 1.
    tMovingAverage(i32 n, f32 scale);
    tMovingAverage(const tMovingAverage& other);
    // Copies the samples, index and sum from an average of the same N and scale; does
    // nothing otherwise.
    tMovingAverage& operator=(const tMovingAverage& other);
    ~tMovingAverage();

    // The first sample after construction or Reset fills every slot.
    void Add(i32 sample);
    void Reset(i32 sample);
    void AddScaled(f32 value);
    void ResetScaled(f32 value);

    i32 Mean() const;       // sum / N, rounded toward zero
    f32 ScaledMean() const; // (sum / N) / scale
    i64 Sum() const { return sum_; }
    i32 Size() const { return n_; }
    f32 Scale() const { return scale_; }
    bool IsEmpty() const { return index_ < 0; }

private:
    void Allocate();

    f32 scale_;
    i32 index_ = -1; // -1: empty, the next sample fills the ring
    i32 n_;
    i64 sum_ = 0; // 64 bits: N samples near the i32 limits do not overflow
    i32* ring_ = nullptr;
};
