/*
 * Turns code bytes back into sonar samples and supplies the wavelet transform in both directions.
 * Both decode entry points build a tWaveletCodeReader, one over memory and one over a stream, and
 * DecodeFrom pulls coefficients from it one at a time, inverts them a block at a time in the
 * caller's work area and writes the samples. The reader carries its zero run and stream position
 * across blocks, so one reader has to serve a whole column in order.
 */
#include "sonar/replay/wavelet_column.h"

#include "lib/serialize/serialize.h"

#include <cstring>

namespace {

i32 ClampToI32(i64 v) {
    constexpr i64 kMin = -2147483647LL - 1;
    constexpr i64 kMax = 2147483647LL;
    return i32(v < kMin ? kMin : v > kMax ? kMax : v);
}

// Arithmetic shift by 8 of a 64-bit sum, clamped to i32 (>> on a negative i64 is
// arithmetic in C++20).
i32 Taps(i64 sum) { return ClampToI32(sum >> 8); }

} // namespace

i32 tWaveletCodeReader::Next() {
    if (zeros_ > 0) {
        --zeros_;
        return 0;
    }
    // A reader over memory has no stream, so Refill refuses and every coefficient past the last
    // code is 0.
    if (left_ <= 0 && !Refill()) return 0;
    const u8 b = *codes_++;
    --left_;
    if (b & 0x80) {
        // Byte 0x83 returns this zero and leaves 3 owed, four in all.
        zeros_ = b & 0x7F; // this coefficient is the first of the run
        return 0;
    }
    // Code 127 gives 63 * scale and code 0 gives -64 * scale; both fit in 64 bits for any u32
    // scale.
    return ClampToI32(i64(i32(b) - 64) * i64(scale_));
}

bool tWaveletCodeReader::Refill() {
    if (!in_ || failed_ || streamLeft_ <= 0) return false;
    const i32 n = streamLeft_ < kWaveletCodeChunk ? streamLeft_ : kWaveletCodeChunk;
    if (!in_->ReadExact(chunk_, n)) {
        failed_ = true;
        streamLeft_ = 0;
        return false;
    }
    streamLeft_ -= n;
    codes_ = chunk_;
    left_ = n;
    return true;
}

void InverseWaveletStep(i32* c, i32 length, i32* scratch) {
    const i32 half = length / 2;
    // The outputs overwrite c while later turns still need its old values, so the step reads from
    // a copy.
    std::memcpy(scratch, c, size_t(length) * sizeof *c);
    const i32* s = scratch;
    const i32* d = scratch + half;
    for (i32 i = 0; i < half; ++i) {
        const i32 prev = i == 0 ? half - 1 : i - 1;
        c[2 * i] = Taps(214 * i64(d[prev]) + 124 * i64(s[i]) - 32 * i64(d[i]) + 57 * i64(s[prev]));
        c[2 * i + 1] = Taps(214 * i64(s[i]) - 124 * i64(d[prev]) - 57 * i64(d[i]) - 32 * i64(s[prev]));
    }
}

void ForwardWaveletStep(i32* c, i32 length, i32* scratch) {
    const i32 half = length / 2;
    std::memcpy(scratch, c, size_t(length) * sizeof *c);
    const i32* x = scratch;
    const i32 mask = length - 1; // length is a power of two
    for (i32 i = 0; i < half; ++i) {
        const i64 x0 = x[2 * i], x1 = x[2 * i + 1], x2 = x[(2 * i + 2) & mask], x3 = x[(2 * i + 3) & mask];
        // Four inputs of 256 give a smooth value of 363 (taps sum to 363) and a detail of only 1.
        c[i] = Taps(124 * x0 + 214 * x1 + 57 * x2 - 32 * x3);
        c[half + i] = Taps(214 * x2 - 124 * x3 - 57 * x1 - 32 * x0);
    }
}

void InverseWavelet(i32* c, i32 length, i32* scratch) {
    // Steps grow from 4 upwards, the reverse of ForwardWavelet, because each step rebuilds the
    // smooth half that the next one takes as input.
    for (i32 l = 4; l <= length; l *= 2) InverseWaveletStep(c, l, scratch);
}

void ForwardWavelet(i32* c, i32 length, i32* scratch) {
    for (i32 l = length; l >= 4; l /= 2) ForwardWaveletStep(c, l, scratch);
}

namespace {

void DecodeFrom(tWaveletCodeReader& reader, u8* samples, i32 sampleCount, tWaveletWork& work) {
    for (i32 start = 0; start < sampleCount; start += kWaveletBlock) {
        const i32 n = sampleCount - start < kWaveletBlock ? sampleCount - start : kWaveletBlock;
        for (i32 i = 0; i < n; ++i) work.block[i] = reader.Next();
        for (i32 i = n; i < kWaveletBlock; ++i) work.block[i] = 0;
        InverseWavelet(work.block, kWaveletBlock, work.scratch);
        for (i32 i = 0; i < n; ++i) samples[start + i] = WaveletSampleByte(work.block[i]);
    }
}

} // namespace

void DecodeWaveletColumn(const u8* codes, i32 codeCount, u32 scale, u8* samples, i32 sampleCount,
                         tWaveletWork& work) {
    tWaveletCodeReader reader(codes, codeCount, scale);
    DecodeFrom(reader, samples, sampleCount, work);
}

bool ReadWaveletColumn(tSerialize& in, i32 codeBytes, u32 scale, u8* samples, i32 sampleCount, tWaveletWork& work) {
    tWaveletCodeReader reader(in, codeBytes, scale, work.codes);
    DecodeFrom(reader, samples, sampleCount, work);
    // Codes left over after the last sample are skipped, so the stream stands after them.
    for (i32 rest = reader.StreamUnread(); rest > 0 && !reader.StreamFailed();) {
        const i32 n = rest < kWaveletCodeChunk ? rest : kWaveletCodeChunk;
        // The decode is finished with work.codes by now, so the buffer can take the skipped bytes.
        if (!in.ReadExact(work.codes, n)) return false;
        rest -= n;
    }
    return !reader.StreamFailed();
}
