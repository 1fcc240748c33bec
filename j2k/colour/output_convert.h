// From synthesised samples to delivered samples: component transforms, level shift,
// clipping, one-bit scaling and packing; block averaging and enlargement.
#pragma once

#include "kernel/types.h"

// Inverse component transforms over the same row of components 0, 1 and 2, in place.
void J2kInverseRct16(i16* c0, i16* c1, i16* c2, u32 n);
void J2kInverseRct32(i32* c0, i32* c1, i32* c2, u32 n);
void J2kInverseIct16(i16* c0, i16* c1, i16* c2, u32 n);
void J2kInverseIct32(i32* c0, i32* c1, i32* c2, u32 n);

struct J2kSampleFormat {
    u32 precision; // bits, 1..38
    bool isSigned;
    i32 fractionBits;   // irreversible samples: J2kIrreversibleFractionBits; else 0
    bool oneBitScaling; // parameter 26 (applies to unsigned 1-bit components)
};

// Level shift (unsigned), fraction removal with rounding half up, clipping and one-bit
// scaling, into 32-bit delivered values.
void J2kConvertRow16(const i16* in, i32* out, u32 n, const J2kSampleFormat& format);
void J2kConvertRow32(const i32* in, i32* out, u32 n, const J2kSampleFormat& format);

// Bytes per delivered sample by precision: 1 up to 8 bits, 2 up to 16, else 4.
u32 J2kSampleBytes(u32 precision);
// Packs `n` values into `bytes`, each J2kSampleBytes wide, big-endian when `bigEndian`.
void J2kPackRow(const i32* values, u8* bytes, u32 n, u32 sampleBytes, bool bigEndian);

// Block averaging by `factor`: the mean of each group of `factor` samples of `in` (n in,
// ceil(n / factor) out; the last group may be shorter), truncating.
void J2kAverageColumns(const i32* in, i32* out, u32 n, u32 factor);
// Folds the k-th row (k from 0) of a block into the running mean: (mean * k + row) / (k+1).
void J2kFoldRow(i32* mean, const i32* row, u32 n, u32 k);
// Horizontal enlargement by `factor`: out[j*f + t] = a + (b - a) * t / f between samples
// j and j + 1, the last sample repeated (n * factor out).
void J2kEnlargeRow(const i32* in, i32* out, u32 n, u32 factor);
// Vertical interpolation: row t of `factor` between `kept` and `next`.
void J2kInterpolateRows(const i32* kept, const i32* next, i32* out, u32 n, u32 t, u32 factor);
