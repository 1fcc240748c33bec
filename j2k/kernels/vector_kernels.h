// The kernels written once over a vector type: `V` gives the lane count and the
// operations (SSE2 with 8 lanes, AVX2 with 16 and 8). Groups of V::kLanes16 samples go
// through the vector operations, the tail through the lane functions: the same arithmetic.
// Include only from a set's own source file, inside an unnamed namespace.
#pragma once

#include "j2k/kernels/lane_ops.h"

// Turns a set of vector operations into a full kernel table. The step functions compute one vector
// of results, the row functions run them over whole groups and finish with the j2k_lane functions,
// and kSet collects the rows. A step and its lane function must agree bit for bit, or a sample's
// value would depend on its place in the row.
template <typename V> struct VectorKernels {
    using W = typename V::Word;

    // round(s * c / 2^16) on 16-bit lanes.
    static W Rnd(W s, W c) { return V::Add16(V::MulHi(s, c), V::Srl16(V::MulLo(s, c), 15)); }

    // With a = 100, b = 50 and out = 1000: s = 150, the exact product 66.53 rounds to 67, and the
    // result is 933.
    static W Delta(W a, W b, W out) {
        const W s = V::Adds(a, b);
        return V::Subs(out, Rnd(s, V::Set16(j2k_lane::kDelta)));
    }
    // The plain Add16 cannot wrap: the rounded product has the opposite sign to s and is smaller.
    // For s = 100 it is -12, so 88 is subtracted.
    static W Gamma(W a, W b, W out) {
        const W s = V::Adds(a, b);
        return V::Subs(out, V::Add16(s, Rnd(s, V::Set16(j2k_lane::kGamma))));
    }
    // The constant is negative, so subtracting p adds to out: s = 100 gives a multiply-high of
    // -43, then (-43 + 4) >> 3 = -5, and out grows by 5.
    static W Beta(W a, W b, W out) {
        const W s = V::Adds(a, b);
        const W p = V::Sra16(V::Add16(V::MulHi(s, V::Set16(j2k_lane::kBeta)), V::Set16(4)), 3);
        return V::Subs(out, p);
    }
    // q and s are added one after the other because their sum may saturate: with s = 30000, q =
    // 17584 and out = -30000 the result is 17584, but adding q + s first would clip at 32767 and
    // give 2767.
    static W Alpha(W a, W b, W out) {
        const W s = V::Adds(a, b);
        const W q = V::Subs(s, Rnd(s, V::Set16(j2k_lane::kAlpha)));
        return V::Adds(V::Adds(out, q), s);
    }
    // The arithmetic shift rounds down, also below zero: s = -3 gives (-3 + 2) >> 2 = -1, so out
    // rises by 1. The reversible 5/3 filter depends on this rounding.
    static W Update53(W a, W b, W out) {
        const W s = V::Adds(a, b);
        return V::Subs(out, V::Sra16(V::Adds(s, V::Set16(2)), 2));
    }
    static W Predict53(W a, W b, W out) { return V::Adds(out, V::Sra16(V::Adds(a, b), 1)); }
    static W Update53Wide(W a, W b, W out) {
        return V::Sub32(out, V::Sra32(V::Add32(V::Add32(a, b), V::Set32(2)), 2));
    }
    static W Predict53Wide(W a, W b, W out) { return V::Add32(out, V::Sra32(V::Add32(a, b), 1)); }

    static W Delta32(W a, W b, W out) { return V::Sub32(out, V::Rnd32(V::Add32(a, b), j2k_lane::kDelta32)); }
    static W Gamma32(W a, W b, W out) { return V::Sub32(out, V::Rnd32(V::Add32(a, b), j2k_lane::kGamma32)); }
    // The wide beta factor is positive, so this step adds where the narrow Beta subtracts a
    // negative product.
    static W Beta32(W a, W b, W out) { return V::Add32(out, V::Rnd32(V::Add32(a, b), j2k_lane::kBeta32)); }
    static W Alpha32(W a, W b, W out) { return V::Add32(out, V::Rnd32(V::Add32(a, b), j2k_lane::kAlpha32)); }

    // `out` must not partly overlap `a` or `b`: a whole group is loaded before any of it is
    // stored, which would differ from working sample by sample.
    template <W (*Step)(W, W, W), i16 (*Lane)(i16, i16, i16)>
    static void Lift16(const i16* a, const i16* b, i16* out, u32 n) {
        u32 i = 0;
        // For n = 21, AVX2 does one group of 16 and SSE2 two of 8; both leave 5 samples to the
        // lane function, and nothing past n is touched.
        for (; i + V::kLanes16 <= n; i += V::kLanes16)
            V::Store(out + i, Step(V::Load(a + i), V::Load(b + i), V::Load(out + i)));
        for (; i < n; ++i)
            out[i] = Lane(a[i], b[i], out[i]);
    }
    template <W (*Step)(W, W, W), i32 (*Lane)(i32, i32, i32)>
    static void Lift32(const i32* a, const i32* b, i32* out, u32 n) {
        u32 i = 0;
        for (; i + V::kLanes32 <= n; i += V::kLanes32)
            V::Store(out + i, Step(V::Load(a + i), V::Load(b + i), V::Load(out + i)));
        for (; i < n; ++i)
            out[i] = Lane(a[i], b[i], out[i]);
    }

    static void Ict(i16* c0, i16* c1, i16* c2, u32 n) {
        u32 i = 0;
        for (; i + V::kLanes16 <= n; i += V::kLanes16) {
            // All three are loaded first, since the stores overwrite the inputs.
            const W y = V::Load(c0 + i), cb = V::Load(c1 + i), cr = V::Load(c2 + i);
            const W r = V::Adds(V::Adds(y, cr), Rnd(cr, V::Set16(j2k_lane::kCr)));
            // 0.71414 of cr, made as cr minus about 0.286 of it: cr = 100 gives 100 - 29 = 71.
            const W crG = V::Add16(cr, Rnd(cr, V::Set16(j2k_lane::kCrG)));
            const W g = V::Subs(V::Subs(y, Rnd(cb, V::Set16(j2k_lane::kCbG))), crG);
            // The 0.772 part of 1.772; the whole cb is added to y separately, so cb = 100 adds 100
            // + 77.
            const W cbB = V::Adds(cb, Rnd(cb, V::Set16(j2k_lane::kCb)));
            const W b = V::Adds(V::Adds(y, cb), cbB);
            V::Store(c0 + i, r);
            V::Store(c1 + i, g);
            V::Store(c2 + i, b);
        }
        for (; i < n; ++i)
            j2k_lane::Ict(c0 + i, c1 + i, c2 + i);
    }
    static void IctWide(i32* c0, i32* c1, i32* c2, u32 n) {
        u32 i = 0;
        for (; i + V::kLanes32 <= n; i += V::kLanes32) {
            const W y = V::Load(c0 + i), cb = V::Load(c1 + i), cr = V::Load(c2 + i);
            V::Store(c0 + i, V::Add32(y, V::Rnd32(cr, j2k_lane::kCr32)));
            V::Store(c1 + i, V::Sub32(V::Sub32(y, V::Rnd32(cb, j2k_lane::kCbG32)), V::Rnd32(cr, j2k_lane::kCrG32)));
            V::Store(c2 + i, V::Add32(y, V::Rnd32(cb, j2k_lane::kCb32)));
        }
        for (; i < n; ++i)
            j2k_lane::IctWide(c0 + i, c1 + i, c2 + i);
    }
    static void Rct(i16* c0, i16* c1, i16* c2, u32 n) {
        u32 i = 0;
        for (; i + V::kLanes16 <= n; i += V::kLanes16) {
            const W y0 = V::Load(c0 + i), y1 = V::Load(c1 + i), y2 = V::Load(c2 + i);
            // Green comes first because red and blue are differences from it: y0 = 100, y1 = -7,
            // y2 = 4 give g = 100 - (-3 >> 2) = 101, r = 105 and b = 94.
            const W g = V::Subs(y0, V::Sra16(V::Adds(y1, y2), 2));
            V::Store(c0 + i, V::Adds(y2, g));
            V::Store(c1 + i, g);
            V::Store(c2 + i, V::Adds(y1, g));
        }
        for (; i < n; ++i)
            j2k_lane::Rct(c0 + i, c1 + i, c2 + i);
    }
    // Same steps as Rct, but sums wrap instead of saturating.
    static void RctWide(i32* c0, i32* c1, i32* c2, u32 n) {
        u32 i = 0;
        for (; i + V::kLanes32 <= n; i += V::kLanes32) {
            const W y0 = V::Load(c0 + i), y1 = V::Load(c1 + i), y2 = V::Load(c2 + i);
            const W g = V::Sub32(y0, V::Sra32(V::Add32(y1, y2), 2));
            V::Store(c0 + i, V::Add32(y2, g));
            V::Store(c1 + i, g);
            V::Store(c2 + i, V::Add32(y1, g));
        }
        for (; i < n; ++i)
            j2k_lane::RctWide(c0 + i, c1 + i, c2 + i);
    }

    // Filled by position: many members share a type, so two swapped entries would still compile.
    static constexpr J2kKernels kSet = {
        Lift16<Delta, j2k_lane::Delta>,
        Lift16<Gamma, j2k_lane::Gamma>,
        Lift16<Beta, j2k_lane::Beta>,
        Lift16<Alpha, j2k_lane::Alpha>,
        Lift16<Update53, j2k_lane::Update53>,
        Lift16<Predict53, j2k_lane::Predict53>,
        Lift32<Update53Wide, j2k_lane::Update53Wide>,
        Lift32<Predict53Wide, j2k_lane::Predict53Wide>,
        Lift32<Delta32, j2k_lane::Delta32>,
        Lift32<Gamma32, j2k_lane::Gamma32>,
        Lift32<Beta32, j2k_lane::Beta32>,
        Lift32<Alpha32, j2k_lane::Alpha32>,
        Ict,
        Rct,
        IctWide,
        RctWide,
    };
};
