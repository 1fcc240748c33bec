/*
 * Encodes a column in two passes: the first finds the largest coefficient and derives the scale,
 * the second quantises each coefficient and writes its code. The work area holds one block, so the
 * second pass repeats the transform. The zero count runs on across blocks.
 */
#include "sonar/replay/wavelet_encoder.h"

namespace {

// Appends a run of zero coefficients as run bytes of at most 128 each.
i32 PutZeros(u8* codes, i32 at, i32 zeros) {
    while (zeros > 0) {
        const i32 run = zeros < 128 ? zeros : 128;
        // 300 zeros become runs of 128, 128 and 44, bytes 255, 255 and 171.
        codes[at++] = u8(0x80 | (run - 1));
        zeros -= run;
    }
    return at;
}

} // namespace

i32 EncodeWaveletColumn(const u8* samples, i32 count, u8* codes, u32* scale, tWaveletWork& work) {
    // First pass: the largest coefficient sets the scale.
    i64 largest = 0;
    for (i32 start = 0; start < count; start += kWaveletBlock) {
        for (i32 i = 0; i < kWaveletBlock; ++i) work.block[i] = i32(samples[start + i]) * 256;
        ForwardWavelet(work.block, kWaveletBlock, work.scratch);
        for (i32 i = 0; i < kWaveletBlock; ++i) {
            const i64 m = work.block[i] < 0 ? -i64(work.block[i]) : work.block[i];
            if (m > largest) largest = m;
        }
    }
    // Rounded up so the largest coefficient fits in 63 steps: 6300 gives 100, 6301 gives 101.
    const i64 s = (largest + 62) / 63;
    *scale = u32(s < 1 ? 1 : s);

    i32 at = 0, zeros = 0;
    for (i32 start = 0; start < count; start += kWaveletBlock) {
        for (i32 i = 0; i < kWaveletBlock; ++i) work.block[i] = i32(samples[start + i]) * 256;
        ForwardWavelet(work.block, kWaveletBlock, work.scratch);
        for (i32 i = 0; i < kWaveletBlock; ++i) {
            const i64 c = work.block[i];
            const i64 half = i64(*scale) / 2;
            i64 q = (c >= 0 ? c + half : c - half) / i64(*scale);
            // Keeps q + 64 within 0..127, clear of the run bit.
            q = q < -64 ? -64 : q > 63 ? 63 : q;
            if (q == 0) {
                ++zeros;
                continue;
            }
            at = PutZeros(codes, at, zeros);
            zeros = 0;
            codes[at++] = u8(q + 64);
        }
    }
    return PutZeros(codes, at, zeros);
}
