#include "j2k/colour/output_convert.h"

#include "j2k/kernels/kernels.h"

namespace {

i64 Clip(i64 v, const J2kSampleFormat& f) {
    const u32 bits = f.precision > 38 ? 38 : f.precision;
    const i64 lo = f.isSigned ? -(i64(1) << (bits - 1)) : 0;
    const i64 hi = f.isSigned ? (i64(1) << (bits - 1)) - 1 : (i64(1) << bits) - 1;
    return v < lo ? lo : (v > hi ? hi : v);
}

// Level shift, fraction bits dropped (rounding half up) or added, clipping, one-bit scaling.
i32 Convert(i64 v, const J2kSampleFormat& f) {
    const i64 shift =
        f.isSigned || f.precision == 0 ? 0 : i64(1) << ((f.precision > 38 ? 38 : f.precision) - 1);
    if (f.fractionBits >= 1) {
        const i32 fb = f.fractionBits > 40 ? 40 : f.fractionBits;
        v = (v + (shift << fb) + (i64(1) << (fb - 1))) >> fb;
    } else {
        const i32 fb = -f.fractionBits > 24 ? 24 : -f.fractionBits;
        v = v * (i64(1) << fb) + shift;
    }
    v = Clip(v, f);
    if (f.oneBitScaling && f.precision == 1 && !f.isSigned) v *= 255;
    return i32(v);
}

} // namespace

void J2kInverseRct16(i16* c0, i16* c1, i16* c2, u32 n) {
    J2kActiveKernels()->rct(c0, c1, c2, n);
}
void J2kInverseRct32(i32* c0, i32* c1, i32* c2, u32 n) {
    J2kActiveKernels()->rctWide(c0, c1, c2, n);
}
void J2kInverseIct16(i16* c0, i16* c1, i16* c2, u32 n) {
    J2kActiveKernels()->ict(c0, c1, c2, n);
}
void J2kInverseIct32(i32* c0, i32* c1, i32* c2, u32 n) {
    J2kActiveKernels()->ictWide(c0, c1, c2, n);
}

void J2kConvertRow16(const i16* in, i32* out, u32 n, const J2kSampleFormat& format) {
    for (u32 i = 0; i < n; ++i)
        out[i] = Convert(in[i], format);
}
void J2kConvertRow32(const i32* in, i32* out, u32 n, const J2kSampleFormat& format) {
    for (u32 i = 0; i < n; ++i)
        out[i] = Convert(in[i], format);
}

u32 J2kSampleBytes(u32 precision) {
    return precision <= 8 ? 1 : (precision <= 16 ? 2 : 4);
}

void J2kPackRow(const i32* values, u8* bytes, u32 n, u32 sampleBytes, bool bigEndian) {
    for (u32 i = 0; i < n; ++i) {
        const u32 v = u32(values[i]);
        for (u32 b = 0; b < sampleBytes; ++b) {
            const u32 byte = bigEndian ? sampleBytes - 1 - b : b;
            bytes[u64(i) * sampleBytes + byte] = u8(v >> (8 * b));
        }
    }
}

void J2kAverageColumns(const i32* in, i32* out, u32 n, u32 factor) {
    if (factor == 0) return;
    for (u32 start = 0, j = 0; start < n; start += factor, ++j) {
        const u32 end = n - start < factor ? n : start + factor;
        i64 sum = 0;
        for (u32 i = start; i < end; ++i)
            sum += in[i];
        out[j] = i32(sum / i64(end - start));
    }
}

void J2kFoldRow(i32* mean, const i32* row, u32 n, u32 k) {
    for (u32 i = 0; i < n; ++i)
        mean[i] = i32((i64(mean[i]) * k + row[i]) / (i64(k) + 1));
}

void J2kEnlargeRow(const i32* in, i32* out, u32 n, u32 factor) {
    for (u32 j = 0; j < n; ++j) {
        const i64 a = in[j], b = j + 1 < n ? in[j + 1] : in[j];
        for (u32 t = 0; t < factor; ++t)
            out[u64(j) * factor + t] = i32(a + (b - a) * t / factor);
    }
}

void J2kInterpolateRows(const i32* kept, const i32* next, i32* out, u32 n, u32 t, u32 factor) {
    if (factor == 0) return;
    for (u32 i = 0; i < n; ++i)
        out[i] = i32(kept[i] + (i64(next[i]) - kept[i]) * t / factor);
}
