#include "j2k/wavelet/dequantise.h"

#include "j2k/codestream/tile_geometry.h"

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

bool J2kUsesWidePath(const J2kTileComponent& component, bool wideArithmetic) {
    if (!component.coding.reversible) return false;
    if (wideArithmetic) return true;
    const u32 levels = component.coding.levels;
    for (u32 r = 0; r <= levels; ++r)
        for (u32 kind = r == 0 ? 0 : 1; kind <= (r == 0 ? 0u : 3u); ++kind)
            if (J2kBandMagnitudeBits(component.quant, levels, {r, kind}) > 13) return true;
    return false;
}

i32 J2kNarrowFractionBits(u32 guardBits, u32 precision) {
    return 11 - i32(guardBits) - i32(precision);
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

u64 J2kBandMultiplier(const J2kTileComponent& component, u32 topResolution, J2kBandPlace band) {
    u64 base = u64(1) << 26;
    if (component.quant.style != 0) {
        u32 exponent = 0, mantissa = 0;
        StepOf(component.quant, component.coding.levels, band, &exponent, &mantissa);
        const i64 e = 26 - i64(component.quant.guardBits) - i64(exponent);
        // e lies in [26 - 7 - 31, 26]: the shifts stay inside 64 bits.
        if (e < 12) {
            base = u64(mantissa) >> (11 - e);
        } else {
            base = u64(mantissa) << (e - 11);
        }
        if (e > 0) base += u64(1) << e;
    }
    if (band.kind == 1 || band.kind == 2) base *= 2;
    if (band.kind == 3) base *= 4;
    const double scaled = double(base) * J2kBandScale(component, topResolution, band) + 0.5;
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

void J2kDequantiseIrreversible16(const i32* in, i16* out, u32 count, u64 multiplier) {
    // The product in 64 bits (31-bit magnitudes times multipliers capped at 2^31), rounded
    // to nearest so that both signs are treated alike.
    const i64 m = multiplier > (u64(1) << 31) ? i64(1) << 31 : i64(multiplier);
    for (u32 i = 0; i < count; ++i) {
        const i64 p = (i64(in[i]) * m + (1 << 15)) >> 16;
        out[i] = i16(Clamp16(p));
    }
}
