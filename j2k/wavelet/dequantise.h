// From tier-1 values (sign applied to a magnitude carrying one bit below the lowest
// bit-plane, ROI already undone) to the samples the synthesis works on.
#pragma once

#include "j2k/codestream/image_record.h"

// Sub-band of a tile-component: resolution r (0 = lowest) and kind (0 LL, 1 HL, 2 LH,
// 3 HH; only resolution 0 has LL).
struct J2kBandPlace {
    u32 resolution;
    u32 kind;
};

// Magnitude bit-planes Mb of the band (G + exponent - 1), derived quantisation included.
u32 J2kBandMagnitudeBits(const J2kQuantValues& quant, u32 levels, J2kBandPlace band);

// True when the tile-component takes the wide (32-bit) path: with `wideArithmetic`
// (parameter 16); reversible with a band of more than 13 magnitude bit-planes;
// irreversible where 16 bits cannot carry enough fraction bits (see the .cpp).
bool J2kUsesWidePath(const J2kTileComponent& component, bool wideArithmetic, u32 precision);

// Fraction bits below the integer sample that an irreversible tile-component's samples
// carry on the narrow or the wide path (see the .cpp for the rule).
i32 J2kIrreversibleFractionBits(const J2kTileComponent& component, u32 precision, bool wide);

// The irreversible multiplier of the band for samples of `precision` bits carrying
// `fractionBits` fraction bits, 9/7 scaling folded in (see the .cpp). `width` and `height` are the tile-component's bounds at the finest
// resolution synthesised (`topResolution`, after skipped levels), which say which levels
// span more than one sample.
u64 J2kBandMultiplier(const J2kTileComponent& component, u32 topResolution, J2kBandPlace band,
                      u32 precision, i32 fractionBits);
// The 9/7 scale folded into that multiplier: the band's gain (K low-pass, 1/K high-pass,
// per direction in which its level spans more than one sample) times K per direction of
// every finer synthesised level that spans more than one sample. 1.0 when reversible.
double J2kBandScale(const J2kTileComponent& component, u32 topResolution, J2kBandPlace band);

// Converts `count` tier-1 values in place-free fashion into narrow or wide samples.
// Reversible: sign * (magnitude >> 1). Irreversible: (value * multiplier + 2^15) >> 16 in
// 64 bits.
// Narrow results saturate at the 16-bit limits, wide ones at the 32-bit limits.
void J2kDequantiseReversible16(const i32* in, i16* out, u32 count);
void J2kDequantiseReversible32(const i32* in, i32* out, u32 count);
void J2kDequantiseIrreversible16(const i32* in, i16* out, u32 count, u64 multiplier);
void J2kDequantiseIrreversible32(const i32* in, i32* out, u32 count, u64 multiplier);
