/*
 * Keeps the samples in a ring with a running sum, so adding one costs the same for any size. Once
 * a sample is in, index_ marks the oldest slot, the next to be replaced, and sum_ equals the
 * ring's total.
 */
#include "lib/math/moving_average.h"

#include <cstring>

#include "kernel/heap.h"
#include "lib/math/math_round.h"

tMovingAverage::tMovingAverage() : tMovingAverage(10, 100.0f) {}

tMovingAverage::tMovingAverage(i32 n, f32 scale) : scale_(scale), n_(n < 1 ? 1 : n) { Allocate(); }

tMovingAverage::tMovingAverage(const tMovingAverage& other)
    : scale_(other.scale_), index_(other.index_), n_(other.n_), sum_(other.sum_) {
    // The copy needs a ring of its own, since each destructor frees its ring.
    Allocate();
    if (ring_ && other.ring_) {
        std::memcpy(ring_, other.ring_, sizeof(i32) * static_cast<size_t>(n_));
    } else {
        // Without both rings the copied sum would have no samples behind it, so the copy starts
        // empty.
        index_ = -1;
        sum_ = 0;
    }
}

tMovingAverage& tMovingAverage::operator=(const tMovingAverage& other) {
    if (this == &other || other.n_ != n_ || other.scale_ != scale_) return *this;
    if (!ring_ || !other.ring_) return *this;
    std::memcpy(ring_, other.ring_, sizeof(i32) * static_cast<size_t>(n_));
    index_ = other.index_;
    sum_ = other.sum_;
    return *this;
}

tMovingAverage::~tMovingAverage() {
    if (ring_) MemFree(ring_);
}

void tMovingAverage::Allocate() {
    ring_ = static_cast<i32*>(MemAlloc(sizeof(i32) * static_cast<size_t>(n_)));
}

void tMovingAverage::Add(i32 sample) {
    if (!ring_) {
        // Without a ring the average degrades to the last sample.
        sum_ = static_cast<i64>(sample) * n_;
        index_ = 0;
        return;
    }
    if (index_ < 0) {
        for (i32 i = 0; i < n_; ++i) ring_[i] = sample;
        sum_ = static_cast<i64>(sample) * n_;
        // All slots are equal now, so any of them can serve as the oldest.
        index_ = 0;
        return;
    }
    // Takes out the old sample before it is overwritten. With N 3, Add(10) makes the sum 30;
    // Add(40) makes it 60, mean 20.
    sum_ += static_cast<i64>(sample) - ring_[index_];
    ring_[index_] = sample;
    if (++index_ >= n_) index_ = 0;
}

void tMovingAverage::Reset(i32 sample) {
    index_ = -1;
    Add(sample);
}

void tMovingAverage::AddScaled(f32 value) { Add(TruncateToInt(static_cast<f64>(scale_ * value))); }

void tMovingAverage::ResetScaled(f32 value) {
    index_ = -1;
    AddScaled(value);
}

// An empty average gives 0.
i32 tMovingAverage::Mean() const { return static_cast<i32>(sum_ / n_); }

// The integer division comes first, so the fraction is dropped in scaled units: sum 370, N 3,
// scale 100 gives 123, then 1.23.
f32 tMovingAverage::ScaledMean() const { return static_cast<f32>(sum_ / n_) / scale_; }
