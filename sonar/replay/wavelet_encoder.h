// The writer's side of compressed sonar columns (log tools and tests; the replay only
// decodes): the forward transform on sample * 256, one scale per column, code bytes with
// zero runs. Decoding the codes gives the samples back within kWaveletRoundTripError.
#pragma once

#include "sonar/replay/wavelet_column.h"

// Worst sample error of encode then decode, from the taps (not quite orthogonal) and the
// 7-bit quantisation of every coefficient at one scale of max |coefficient| / 63 (the
// smooth coefficient sets it): a lossy format, worst on noise (47 measured on columns of
// 0..19 noise under a bottom), far smaller on the bottom and surface bands.
inline constexpr i32 kWaveletRoundTripError = 56;

// Encodes `count` samples (a multiple of 1024) into code bytes; `codes` holds at least
// `count` bytes. Returns the number of code bytes and sets *scale (at least 1).
i32 EncodeWaveletColumn(const u8* samples, i32 count, u8* codes, u32* scale, tWaveletWork& work);
