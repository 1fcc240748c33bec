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

class tSerialize;

inline constexpr i32 kWaveletCodeChunk = 256;

// Scratch for a column decode: one block, the copy a step works from, and code bytes
// read from a stream.
struct tWaveletWork {
    i32 block[kWaveletBlock];
    i32 scratch[kWaveletBlock];
    u8 codes[kWaveletCodeChunk];
};

// Reads coefficients from code bytes in memory, or from the next `count` bytes of a
// stream (through `chunk`, kWaveletCodeChunk bytes at a time). Past the last byte, or
// where the stream ends, every coefficient is 0.
class tWaveletCodeReader {
public:
    tWaveletCodeReader(const u8* codes, i32 count, u32 scale) : codes_(codes), left_(count), scale_(scale) {}
    tWaveletCodeReader(tSerialize& in, i32 count, u32 scale, u8* chunk)
        : codes_(chunk), scale_(scale), in_(&in), chunk_(chunk), streamLeft_(count) {}
    i32 Next();
    // The stream's code bytes not yet read into the chunk.
    i32 StreamUnread() const { return streamLeft_; }
    bool StreamFailed() const { return failed_; }

private:
    bool Refill();

    const u8* codes_;
    i32 left_ = 0;
    u32 scale_;
    i32 zeros_ = 0; // zero coefficients still owed by a run byte
    tSerialize* in_ = nullptr;
    u8* chunk_ = nullptr;
    i32 streamLeft_ = 0;
    bool failed_ = false;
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
// The same from the next `codeBytes` bytes of a stream, which it then stands after (codes
// left over are skipped). False when the stream ends first (the samples are then those of
// the codes read).
bool ReadWaveletColumn(tSerialize& in, i32 codeBytes, u32 scale, u8* samples, i32 sampleCount, tWaveletWork& work);
