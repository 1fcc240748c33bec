// One lane of the kernel arithmetic (see kernels.h). The plain set is built from these,
// and the vector sets finish their tails with them.
#pragma once

#include "kernel/types.h"

namespace j2k_lane {

static inline i16 Sat(i32 v) {
    return i16(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
}
// The multiply-high of two 16-bit words read as signed.
static inline i32 MulHi(i16 s, i16 c) {
    return (i32(s) * i32(c)) >> 16;
}
// round(s * c / 2^16): the multiply-high plus bit 15 of the product.
static inline i32 Rnd(i16 s, i16 c) {
    return MulHi(s, c) + ((i32(s) * i32(c) >> 15) & 1);
}

static constexpr i16 kDelta = 29066;
static constexpr i16 kGamma = i16(57862 - 65536);
static constexpr i16 kBeta = i16(37760 - 65536);
static constexpr i16 kAlpha = 27123;
static constexpr i16 kCr = 26345;
static constexpr i16 kCbG = 22553;
static constexpr i16 kCrG = i16(46802 - 65536);
static constexpr i16 kCb = i16(50594 - 65536);

static inline i16 Delta(i16 a, i16 b, i16 out) {
    const i16 s = Sat(a + b);
    return Sat(out - Rnd(s, kDelta));
}
static inline i16 Gamma(i16 a, i16 b, i16 out) {
    const i16 s = Sat(a + b);
    return Sat(out - (s + Rnd(s, kGamma)));
}
static inline i16 Beta(i16 a, i16 b, i16 out) {
    const i16 s = Sat(a + b);
    return Sat(out - ((MulHi(s, kBeta) + 4) >> 3));
}
static inline i16 Alpha(i16 a, i16 b, i16 out) {
    const i16 s = Sat(a + b);
    const i16 q = Sat(s - Rnd(s, kAlpha));
    return Sat(Sat(out + q) + s);
}
static inline i16 Update53(i16 a, i16 b, i16 out) {
    const i16 s = Sat(a + b);
    return Sat(out - (Sat(s + 2) >> 2));
}
static inline i16 Predict53(i16 a, i16 b, i16 out) {
    return Sat(out + (Sat(a + b) >> 1));
}

// Wrapping 32-bit arithmetic, as the vector adds do.
static inline i32 Add32(i32 a, i32 b) {
    return i32(u32(a) + u32(b));
}
static inline i32 Sub32(i32 a, i32 b) {
    return i32(u32(a) - u32(b));
}
static inline i32 Update53Wide(i32 a, i32 b, i32 out) {
    return Sub32(out, Add32(Add32(a, b), 2) >> 2);
}
static inline i32 Predict53Wide(i32 a, i32 b, i32 out) {
    return Add32(out, Add32(a, b) >> 1);
}

// The wide factors carry 30 fraction bits: 16.16 ones are off by up to 2^-17, which on the
// wide path's large samples (16-bit images carry up to 2^31) costs whole sample values.
static constexpr int kWideShift = 30;
// round(s * c / 2^30) of a 32-bit sample and a wide factor, kept to 32 bits.
static inline i32 Rnd32(i32 s, i32 c) {
    return i32((i64(s) * c + (i64(1) << (kWideShift - 1))) >> kWideShift);
}
// The filter's and the ICT's coefficients times 2^30, rounded.
static constexpr i32 kDelta32 = 476211856;  // 0.443506852043971
static constexpr i32 kGamma32 = 948018549;  // 0.882911075530934
static constexpr i32 kBeta32 = 56886969;    // 0.052980118572961
static constexpr i32 kAlpha32 = 1703098782; // 1.586134342059924
static constexpr i32 kCr32 = 1505386037;    // 1.402
static constexpr i32 kCbG32 = 369506774;    // 0.34413
static constexpr i32 kCrG32 = 766801986;    // 0.71414
static constexpr i32 kCb32 = 1902670512;    // 1.772

static inline i32 Delta32(i32 a, i32 b, i32 out) {
    return Sub32(out, Rnd32(Add32(a, b), kDelta32));
}
static inline i32 Gamma32(i32 a, i32 b, i32 out) {
    return Sub32(out, Rnd32(Add32(a, b), kGamma32));
}
static inline i32 Beta32(i32 a, i32 b, i32 out) {
    return Add32(out, Rnd32(Add32(a, b), kBeta32));
}
static inline i32 Alpha32(i32 a, i32 b, i32 out) {
    return Add32(out, Rnd32(Add32(a, b), kAlpha32));
}

static inline void Ict(i16* c0, i16* c1, i16* c2) {
    const i16 y = *c0, cb = *c1, cr = *c2;
    *c0 = Sat(Sat(y + cr) + Rnd(cr, kCr));
    *c1 = Sat(Sat(y - Rnd(cb, kCbG)) - (cr + Rnd(cr, kCrG)));
    *c2 = Sat(Sat(y + cb) + Sat(cb + Rnd(cb, kCb)));
}
static inline void IctWide(i32* c0, i32* c1, i32* c2) {
    const i32 y = *c0, cb = *c1, cr = *c2;
    *c0 = Add32(y, Rnd32(cr, kCr32));
    *c1 = Sub32(Sub32(y, Rnd32(cb, kCbG32)), Rnd32(cr, kCrG32));
    *c2 = Add32(y, Rnd32(cb, kCb32));
}
static inline void Rct(i16* c0, i16* c1, i16* c2) {
    const i16 g = Sat(*c0 - (Sat(*c1 + *c2) >> 2));
    const i16 r = Sat(*c2 + g), b = Sat(*c1 + g);
    *c0 = r;
    *c1 = g;
    *c2 = b;
}
static inline void RctWide(i32* c0, i32* c1, i32* c2) {
    const i32 g = Sub32(*c0, Add32(*c1, *c2) >> 2);
    const i32 r = Add32(*c2, g), b = Add32(*c1, g);
    *c0 = r;
    *c1 = g;
    *c2 = b;
}

} // namespace j2k_lane
