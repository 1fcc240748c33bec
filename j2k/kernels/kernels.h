// The row kernels of the synthesis and the component transforms, one arithmetic for
// every instruction set.
//
// Lifting steps work on de-interleaved rows: `out[i]` is updated from its two neighbours
// `a[i]` and `b[i]` (the rows above and below, or the other half of a row shifted by one),
// for i in [0, n). Narrow samples are 16-bit fixed point, wide samples 32-bit integers.
//
// Narrow arithmetic (every set computes exactly this, lane by lane, tails included):
//   s = sat16(a + b)
//   rnd(s, c) = (s * c + 2^15) >> 16   (c a 16-bit word read as signed; computed as the
//               multiply-high plus bit 15 of the multiply-low, so nothing overflows)
//   delta (29066):  out = sat16(out - rnd(s, 29066))
//   gamma (57862):  g = s + rnd(s, 57862 - 65536)           (= round(s * 57862 / 2^16))
//                   out = sat16(out - g)
//   beta  (37760):  p = (mulhi(s, 37760 - 65536) + 4) >> 3   (8 * beta as a signed fraction,
//                   the 8 taken back by the shift, 4 its rounding term: round(s*beta))
//                   out = sat16(out - p)
//   alpha (27123):  q = sat16(s - rnd(s, 27123))            (s * (2 - 1.586) taken from s)
//                   out = sat16(sat16(out + q) + s)          (out + 1.586 s, the 2 by adds)
//   5/3 update:     out = sat16(out - (sat16(s + 2) >> 2))
//   5/3 predict:    out = sat16(out + (s >> 1))
// Wide 5/3 steps use wrapping 32-bit arithmetic: out -= (a + b + 2) >> 2, out += (a + b) >> 1.
// Wide 9/7 steps and ICT, wrapping 32-bit adds, the factors with 30 fraction bits (lane_ops.h):
//   rnd32(s, c) = (s * c + 2^29) >> 30   (the exact 64-bit product, kept to 32 bits)
//   s = a + b;  delta: out -= rnd32(s, delta);  gamma: out -= rnd32(s, gamma);
//               beta:  out += rnd32(s, beta);   alpha: out += rnd32(s, alpha)
//   R = Y + rnd32(Cr, 1.402), G = Y - rnd32(Cb, 0.34413) - rnd32(Cr, 0.71414),
//   B = Y + rnd32(Cb, 1.772)
// ICT (narrow, in place on Y, Cb, Cr -> R, G, B), the factors as integer + 16-bit fraction:
//   R = sat16(sat16(Y + Cr) + rnd(Cr, 26345))                       1.402
//   G = sat16(sat16(Y - rnd(Cb, 22553)) - (Cr + rnd(Cr, 46802 - 65536)))   0.34413, 0.71414
//   B = sat16(sat16(Y + Cb) + sat16(Cb + rnd(Cb, 50594 - 65536)))  1.772
// RCT (narrow saturating, wide wrapping): G = Y0 - ((Y1 + Y2) >> 2), R = Y2 + G, B = Y1 + G.
#pragma once

#include "kernel/types.h"

using J2kLift16 = void (*)(const i16* a, const i16* b, i16* out, u32 n);
using J2kLift32 = void (*)(const i32* a, const i32* b, i32* out, u32 n);
using J2kColour16 = void (*)(i16* c0, i16* c1, i16* c2, u32 n);
using J2kColour32 = void (*)(i32* c0, i32* c1, i32* c2, u32 n);

struct J2kKernels {
    J2kLift16 delta, gamma, beta, alpha; // 9/7 synthesis steps, in this order
    J2kLift16 update53, predict53;       // narrow 5/3: update on low, predict on high
    J2kLift32 update53Wide, predict53Wide;
    J2kLift32 delta32, gamma32, beta32, alpha32; // wide 9/7 synthesis steps
    J2kColour16 ict, rct;
    J2kColour32 ictWide, rctWide;
};

enum : u32 { kJ2kKernelsPlain = 0, kJ2kKernelsSse2 = 1, kJ2kKernelsAvx2 = 2 };

// The set for the usable features (J2kUsableFeatures): AVX2, else SSE2, else plain.
const J2kKernels* J2kActiveKernels();
// A given set, or null when the processor (or the build) lacks it.
const J2kKernels* J2kKernelSet(u32 set);
