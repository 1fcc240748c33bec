/*
 * Turns rows of synthesised samples into delivered samples. The inverse transforms forward to the
 * active kernel table, which has separate entries for 16-bit and 32-bit rows. Both convert
 * functions share ConvertRow, which gets its constants from ConversionOf and writes 32-bit values
 * that J2kPackRow can lay out as bytes. The averaging and interpolating functions work on 32-bit
 * rows and widen to 64 bits, because sums and differences can leave the 32-bit range.
 */
#include "j2k/colour/output_convert.h"

#include "j2k/kernels/kernels.h"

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

namespace {

// The row's constants worked out once, so that the loop is plain adds, shifts and clamps.
struct Conversion {
    i64 offset;   // level shift and rounding, on the sample's scale
    i32 right;    // fraction bits dropped
    i32 left;     // bits added
    i64 lo, hi;
    i64 factor;   // one-bit scaling
};

// For 8 unsigned bits with 4 fraction bits, right is 4 and offset is (128 << 4) + 8 = 2056. A
// sample of 24, which is 1.5, gives 2080 >> 4 = 130, so 129.5 is rounded up.
Conversion ConversionOf(const J2kSampleFormat& f) {
    const u32 bits = f.precision > 38 ? 38 : f.precision;
    Conversion c{};
    const i64 shift = f.isSigned || bits == 0 ? 0 : i64(1) << (bits - 1);
    if (f.fractionBits >= 1) {
        c.right = f.fractionBits > 40 ? 40 : f.fractionBits;
        c.offset = (shift << c.right) + (i64(1) << (c.right - 1));
    } else {
        c.left = -f.fractionBits > 24 ? 24 : -f.fractionBits;
        c.offset = shift;
    }
    c.lo = f.isSigned && bits > 0 ? -(i64(1) << (bits - 1)) : 0;
    c.hi = f.isSigned && bits > 0 ? (i64(1) << (bits - 1)) - 1 : (i64(1) << bits) - 1;
    c.factor = f.oneBitScaling && f.precision == 1 && !f.isSigned ? 255 : 1;
    return c;
}

template <typename T> void ConvertRow(const T* in, i32* out, u32 n, const J2kSampleFormat& format) {
    const Conversion c = ConversionOf(format);
    for (u32 i = 0; i < n; ++i) {
        // Multiplies instead of shifting left because the sample may be negative. At most one of
        // left and right is non-zero; with neither, only the offset is added.
        i64 v = c.left != 0 ? i64(in[i]) * (i64(1) << c.left) + c.offset : (i64(in[i]) + c.offset) >> c.right;
        v = v < c.lo ? c.lo : (v > c.hi ? c.hi : v);
        out[i] = i32(v * c.factor);
    }
}

} // namespace

void J2kConvertRow16(const i16* in, i32* out, u32 n, const J2kSampleFormat& format) {
    ConvertRow(in, out, n, format);
}
void J2kConvertRow32(const i32* in, i32* out, u32 n, const J2kSampleFormat& format) {
    ConvertRow(in, out, n, format);
}

u32 J2kSampleBytes(u32 precision) {
    return precision <= 8 ? 1 : (precision <= 16 ? 2 : 4);
}

void J2kPackRow(const i32* values, u8* bytes, u32 n, u32 sampleBytes, bool bigEndian) {
    for (u32 i = 0; i < n; ++i) {
        const u32 v = u32(values[i]);
        for (u32 b = 0; b < sampleBytes; ++b) {
            // Byte b counts from the low end of the value: for 0x1234 in two bytes, 0x34 goes to
            // index 1 when big-endian and to index 0 otherwise.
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
        // Since j never passes start, a group's result cannot overwrite input that a later group
        // still needs.
        out[j] = i32(sum / i64(end - start));
    }
}

// With k 0 the old mean has no weight, so the buffer needs no clearing before a block. Each step
// truncates: rows 1, 2, 3 give 1, 1, 1, not the exact mean 2.
void J2kFoldRow(i32* mean, const i32* row, u32 n, u32 k) {
    for (u32 i = 0; i < n; ++i)
        mean[i] = i32((i64(mean[i]) * k + row[i]) / (i64(k) + 1));
}

void J2kEnlargeRow(const i32* in, i32* out, u32 n, u32 factor) {
    for (u32 j = 0; j < n; ++j) {
        // Between 10 and 20 with factor 4 this gives 10, 12, 15, 17; the next sample itself starts
        // the next group.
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
