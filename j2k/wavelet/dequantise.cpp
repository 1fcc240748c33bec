#include "j2k/wavelet/dequantise.h"

#include "j2k/codestream/tile_geometry.h"

#include <cmath>

namespace {

constexpr double kK = 1.2301740646362305;

// Exponent and 11-bit value of the band's step size (E.1; derived quantisation scales
// the exponent of resolution r down by r - 1 from the LL band's).
void StepOf(const J2kQuantValues& quant, u32 levels, J2kBandPlace band, u32* exponent,
            u32* mantissa) {
    u32 index = band.resolution == 0 ? 0 : 3 * (band.resolution - 1) + band.kind;
    if (quant.style == 1) {
        const u32 e0 = quant.steps[0] >> 11;
        const u32 drop = band.resolution == 0 ? 0 : band.resolution - 1;
        *exponent = e0 > drop ? e0 - drop : 0;
        *mantissa = quant.steps[0] & 0x7FF;
        return;
    }
    (void)levels;
    if (index >= kJ2kMaxSubbands) index = kJ2kMaxSubbands - 1;
    *exponent = quant.steps[index] >> 11;
    *mantissa = quant.steps[index] & 0x7FF;
}

struct Span {
    bool across, down; // more than one sample across / down
};

Span SpanOf(J2kBounds tileComponent, u32 levels, u32 r) {
    const J2kBounds b = J2kResolutionBounds(tileComponent, levels, r);
    return {b.x1 - b.x0 > 1, b.y1 - b.y0 > 1};
}

i32 Clamp16(i64 v) {
    return v > 32767 ? 32767 : (v < -32768 ? -32768 : i32(v));
}

} // namespace

u32 J2kBandMagnitudeBits(const J2kQuantValues& quant, u32 levels, J2kBandPlace band) {
    u32 exponent = 0, mantissa = 0;
    StepOf(quant, levels, band, &exponent, &mantissa);
    return quant.guardBits + exponent > 0 ? quant.guardBits + exponent - 1 : 0;
}

namespace {

// Fraction bits of irreversible samples.
//
// The lifting steps leave out the filter's K scaling, which the multipliers carry instead:
// the bands of a level hold the K of every finer level, so coarse values grow by about K^2
// a level, and the steps pass through intermediate values (and sums a + b of neighbours)
// well beyond the sample range. kSynthesisGain[n] bounds every value the synthesis of n
// levels can hold, band samples and lifting intermediates alike, as a multiple of the
// largest level-shifted sample 2^(P-1): the product, over the two directions, of the sums
// of |weights| with which the image samples enter each value (worst-case images of full-
// range signs reach it). Beyond eight levels it grows by K^2 a level. kLossyMargin leaves
// room for decoded images that overshoot their range (quantisation noise, ringing). The
// ICT needs nothing more: Cb and Cr stay within the range like any component, and its
// results beyond the range (at most about 2.8 times it) are clipped on output anyway.
//
// F is then the most fraction bits the lane width holds for that bound. Rounding in each
// lifting step costs about 2^-F of a sample, amplified by the later steps and the ICT, so
// the 16-bit path is used only where it still keeps kNarrowMinimum bits (shallow
// decompositions of low precisions); everything else goes through 32-bit samples.
constexpr double kSynthesisGain[] = {1.0, 17.61, 29.84, 42.37, 60.35, 90.22, 135.98, 205.65, 308.68};
constexpr double kLossyMargin = 1.25;
constexpr i32 kNarrowMinimum = 3;
constexpr i32 kWideMaximum = 16;

// Synthesised levels of the tile-component that span more than one sample in a direction.
u32 SpanningLevels(const J2kTileComponent& component) {
    const J2kBounds bounds{component.x0, component.y0, component.x1, component.y1};
    const u32 levels = component.coding.levels;
    const u32 top = levels - (component.skippedLevels < levels ? component.skippedLevels : levels);
    u32 n = 0;
    for (u32 r = 1; r <= top; ++r) {
        const Span span = SpanOf(bounds, levels, r);
        if (span.across || span.down) ++n;
    }
    return n;
}

double SynthesisGain(u32 levels) {
    const u32 last = sizeof(kSynthesisGain) / sizeof(kSynthesisGain[0]) - 1;
    double gain = kSynthesisGain[levels < last ? levels : last];
    for (u32 l = last; l < levels; ++l)
        gain *= kK * kK;
    return gain;
}

// The most fraction bits F with 2^(P-1) * gain * margin * 2^F <= limit (may be negative).
i32 FractionBitsWithin(double limit, u32 precision, u32 levels) {
    const double largest = std::ldexp(SynthesisGain(levels) * kLossyMargin, i32(precision) - 1);
    return i32(std::floor(std::log2(limit / largest)));
}

} // namespace

bool J2kUsesWidePath(const J2kTileComponent& component, bool wideArithmetic, u32 precision) {
    if (wideArithmetic) return true;
    if (!component.coding.reversible)
        return FractionBitsWithin(32767.0, precision, SpanningLevels(component)) < kNarrowMinimum;
    const u32 levels = component.coding.levels;
    for (u32 r = 0; r <= levels; ++r)
        for (u32 kind = r == 0 ? 0 : 1; kind <= (r == 0 ? 0u : 3u); ++kind)
            if (J2kBandMagnitudeBits(component.quant, levels, {r, kind}) > 13) return true;
    return false;
}

i32 J2kIrreversibleFractionBits(const J2kTileComponent& component, u32 precision, bool wide) {
    const i32 f = FractionBitsWithin(wide ? 2147483647.0 : 32767.0, precision, SpanningLevels(component));
    return f > kWideMaximum ? kWideMaximum : f;
}

double J2kBandScale(const J2kTileComponent& component, u32 topResolution, J2kBandPlace band) {
    if (component.coding.reversible) return 1.0;
    const J2kBounds bounds{component.x0, component.y0, component.x1, component.y1};
    const u32 levels = component.coding.levels;
    double scale = 1.0;
    if (band.resolution > 0) {
        const Span span = SpanOf(bounds, levels, band.resolution);
        const bool highAcross = band.kind == 1 || band.kind == 3;
        const bool highDown = band.kind == 2 || band.kind == 3;
        if (span.across) scale *= highAcross ? 1.0 / kK : kK;
        if (span.down) scale *= highDown ? 1.0 / kK : kK;
    }
    for (u32 r = band.resolution + 1; r <= topResolution; ++r) {
        const Span span = SpanOf(bounds, levels, r);
        if (span.across) scale *= kK;
        if (span.down) scale *= kK;
    }
    return scale;
}

u64 J2kBandMultiplier(const J2kTileComponent& component, u32 topResolution, J2kBandPlace band,
                      u32 precision, i32 fractionBits) {
    // The sample carries c * 2^F * scale, c = (v / 2) * step: v the tier-1 value (one bit
    // below the lowest bit-plane), step = 2^(P + gain - exponent) * (1 + mantissa / 2^11)
    // with gain 0, 1, 1, 2 bits for LL, HL, LH, HH. The product is shifted right by 16, so
    // the multiplier is 2^15 * step * 2^F * scale. Without quantisation the coefficients
    // are the integers themselves (step 1). Worked out in doubles, rounded once at the end.
    double base = 0;
    if (component.quant.style == 0) {
        base = std::ldexp(1.0, 15 + fractionBits);
    } else {
        u32 exponent = 0, mantissa = 0;
        StepOf(component.quant, component.coding.levels, band, &exponent, &mantissa);
        const i32 gain = band.kind == 3 ? 2 : (band.kind == 0 ? 0 : 1);
        base = std::ldexp(2048.0 + mantissa,
                          4 + i32(precision) + gain - i32(exponent) + fractionBits);
    }
    const double scaled = base * J2kBandScale(component, topResolution, band) + 0.5;
    return scaled >= 9.2e18 ? u64(9.2e18) : u64(scaled);
}

void J2kDequantiseReversible16(const i32* in, i16* out, u32 count) {
    // Halving toward zero in 32 bits (no overflow), so that the loop vectorises.
    for (u32 i = 0; i < count; ++i) {
        const i32 v = in[i] / 2;
        out[i] = i16(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
    }
}

void J2kDequantiseReversible32(const i32* in, i32* out, u32 count) {
    for (u32 i = 0; i < count; ++i) {
        const i64 v = in[i];
        out[i] = i32(v < 0 ? -((-v) >> 1) : v >> 1);
    }
}

void J2kDequantiseIrreversible32(const i32* in, i32* out, u32 count, u64 multiplier) {
    // Coarse steps give multipliers beyond 32 bits; a product that would leave 64 bits
    // (only in damaged streams: the fraction bits keep valid samples within 32 bits)
    // saturates like the others.
    const i64 m = multiplier > (u64(1) << 62) ? i64(1) << 62 : i64(multiplier);
    if (m <= i64(1) << 31) { // the usual case: no product leaves 63 bits
        for (u32 i = 0; i < count; ++i) {
            const i64 p = (i64(in[i]) * m + (1 << 15)) >> 16;
            out[i] = i32(p > 2147483647 ? 2147483647 : (p < -2147483647 - 1 ? -2147483647 - 1 : p));
        }
        return;
    }
    const i64 limit = (i64(1) << 62) / m;
    for (u32 i = 0; i < count; ++i) {
        const i64 v = in[i];
        i64 p = 0;
        if (v > limit) p = i64(1) << 46;
        else if (v < -limit) p = -(i64(1) << 46);
        else p = (v * m + (1 << 15)) >> 16;
        out[i] = p > 2147483647 ? 2147483647 : (p < -2147483647 - 1 ? -2147483647 - 1 : i32(p));
    }
}

void J2kDequantiseIrreversible16(const i32* in, i16* out, u32 count, u64 multiplier) {
    // The product in 64 bits (31-bit magnitudes times multipliers capped at 2^31), rounded
    // to nearest so that both signs are treated alike.
    const i64 m = multiplier > (u64(1) << 31) ? i64(1) << 31 : i64(multiplier);
    for (u32 i = 0; i < count; ++i) {
        const i64 p = (i64(in[i]) * m + (1 << 15)) >> 16;
        out[i] = i16(Clamp16(p));
    }
}
