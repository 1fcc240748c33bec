// Compressed sonar columns: an integer Daubechies-4 wavelet with taps 124, 214, 57, -32
// (over 256) whose coefficients are stored as code bytes after a u32 scale.
//
// Code bytes: a byte b with its top bit set stands for (b & 127) + 1 zero coefficients,
// a byte below 128 for one coefficient (b - 64) * scale. Coefficients run in blocks of
// 1024 (the last padded with zeros); each block is inverted with the steps L = 4, 8, ...,
// 1024, and a coefficient c becomes the sample byte c >> 8 (0 below 8, 255 above 255).
//
// Products are formed in 64 bits and every coefficient a step or a code byte makes is
// clamped to i32, so that no scale or code stream can overflow.
#pragma once

#include "kernel/types.h"

inline constexpr i32 kWaveletBlock = 1024;

// Scratch for a column decode: one block and the copy a step works from.
struct tWaveletWork {
    i32 block[kWaveletBlock];
    i32 scratch[kWaveletBlock];
};

// Reads coefficients from code bytes; past the last byte every coefficient is 0.
class tWaveletCodeReader {
public:
    tWaveletCodeReader(const u8* codes, i32 count, u32 scale) : codes_(codes), left_(count), scale_(scale) {}
    i32 Next();

private:
    const u8* codes_;
    i32 left_;
    u32 scale_;
    i32 zeros_ = 0; // zero coefficients still owed by a run byte
};

// One inverse step on the first `length` coefficients (a power of two, 4..1024);
// `scratch` holds at least `length` values.
void InverseWaveletStep(i32* c, i32 length, i32* scratch);
// One forward step on the first `length` coefficients, indices wrapping at `length`.
void ForwardWaveletStep(i32* c, i32 length, i32* scratch);
// The inverse steps L = 4 .. length on one block of `length` coefficients.
void InverseWavelet(i32* c, i32 length, i32* scratch);
// The forward steps L = length, length / 2, ..., 4.
void ForwardWavelet(i32* c, i32 length, i32* scratch);

// The sample byte of an inverted coefficient.
inline u8 WaveletSampleByte(i32 c) {
    const i32 v = c >> 8;
    return v < 8 ? 0 : v > 255 ? 255 : u8(v);
}

// Decodes `sampleCount` samples from the code bytes that follow a record's scale.
void DecodeWaveletColumn(const u8* codes, i32 codeCount, u32 scale, u8* samples, i32 sampleCount,
                         tWaveletWork& work);
