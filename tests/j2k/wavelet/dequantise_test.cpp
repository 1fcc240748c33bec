#include "j2k/wavelet/dequantise.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {

// The irreversible product rounds to nearest for both signs and saturates at the 32-bit
// limits, also where multiplier and value together would leave 64 bits.
TEST(J2kDequantise, WideIrreversibleProductsRoundAndSaturate) {
    struct Case {
        u64 multiplier;
        std::vector<i32> in, out;
    };
    const Case cases[] = {
        {1u << 16, {5, -5, INT_MAX, INT_MIN, 0}, {5, -5, INT_MAX, INT_MIN, 0}},
        {3u << 15, {1, -1, 3, -3}, {2, -1, 5, -4}}, // 1.5, -1.5, 4.5, -4.5 half up
        {u64(3) << 40, {1, -1, 1 << 30, -(1 << 30), 0}, {3 << 24, -(3 << 24), INT_MAX, INT_MIN, 0}},
        {~u64(0), {1, -1, INT_MAX, INT_MIN}, {INT_MAX, INT_MIN, INT_MAX, INT_MIN}},
    };
    for (const Case& c : cases) {
        std::vector<i32> out(c.in.size());
        J2kDequantiseIrreversible32(c.in.data(), out.data(), u32(c.in.size()), c.multiplier);
        EXPECT_EQ(out, c.out) << c.multiplier;
    }
}

// The multiplier is 2^15 * step * 2^F * scale, the step's 11-bit value kept whole even
// where the exponent is large (a shift into place would drop its low bits).
TEST(J2kDequantise, MultiplierKeepsTheWholeStepAtAnyExponent) {
    J2kTileComponent component{};
    component.coding.levels = 0; // one band, scale 1
    component.quant.style = 2;
    component.quant.guardBits = 2;
    component.x1 = component.y1 = 8;
    for (u32 exponent : {0u, 8u, 17u, 24u}) {
        for (u32 mantissa : {0u, 1u, 1027u, 2047u}) {
            component.quant.steps[0] = u16(exponent << 11 | mantissa);
            for (i32 fraction : {0, 3, 16}) {
                const double step = std::ldexp(1.0 + mantissa / 2048.0, 8 - i32(exponent));
                const double expected = std::ldexp(step, 15 + fraction);
                EXPECT_EQ(J2kBandMultiplier(component, 0, {0, 0}, 8, fraction), u64(expected + 0.5))
                    << exponent << " " << mantissa << " " << fraction;
            }
        }
    }
}

} // namespace
