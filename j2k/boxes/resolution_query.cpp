// Resolution values in the caller's unit.
#include "j2k/boxes/boxes.h"

namespace {

constexpr u64 kLargeNumerator = u64(1) << 40;
constexpr u64 kLargeDenominator = u64(1) << 40;

// numerator x 10^exponent / denominator, rounding half up, held to 32 bits.
u32 Scaled(u64 numerator, i32 exponent, u64 denominator) {
    for (; exponent > 0; --exponent) {
        // The limit keeps the product within 64 bits, and also the doubling in the final division.
        if (numerator > kLargeNumerator) {
            return 0xFFFFFFFFu;
        }
        numerator *= 10;
    }
    for (; exponent < 0; ++exponent) {
        // A numerator here is at most 65535 x 254, below 2^24, so against a denominator above 2^40
        // the quotient rounds to 0.
        if (denominator > kLargeDenominator) {
            return 0;
        }
        denominator *= 10;
    }
    // Adding half the denominator before dividing rounds to nearest; doubling both sides avoids
    // losing that half when the denominator is odd.
    const u64 value = (2 * numerator + denominator) / (2 * denominator);
    return value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<u32>(value);
}

} // namespace

i32 J2kBoxResolution(const J2kBoxTables* tables, u32 which, u32 unit, u32* vertical,
                     u32* horizontal, i32* raw) {
    if (vertical == nullptr || horizontal == nullptr || raw == nullptr) {
        return -5;
    }
    if (which > 1) {
        return -43;
    }
    if (unit > 2) {
        return -42;
    }
    const J2kResolutionRecord& r = tables->resolution[which];
    // The raw fields are filled before the denominators are looked at, so the caller gets them
    // even when no value can be computed.
    raw[0] = r.verticalNumerator;
    raw[1] = r.verticalDenominator;
    raw[2] = r.verticalExponent;
    raw[3] = r.horizontalNumerator;
    raw[4] = r.horizontalDenominator;
    raw[5] = r.horizontalExponent;
    // Keeps a zero denominator out of the division in Scaled. One such field zeroes both results,
    // and the call still succeeds.
    if (r.verticalDenominator == 0 || r.horizontalDenominator == 0) {
        *vertical = 0;
        *horizontal = 0;
        return 0;
    }
    // Grid points per metre; per inch is x 0.0254, and unit 1 is x 100.
    const u64 factor = unit == 0 ? 254 : unit == 1 ? 100 : 1;
    // The factor 0.0254 is applied as 254 x 10^-4 to stay in integers: 11811 per metre becomes
    // 2999994 / 10000, which rounds to 300.
    const i32 shift = unit == 0 ? -4 : 0;
    *vertical =
        Scaled(r.verticalNumerator * factor, r.verticalExponent + shift, r.verticalDenominator);
    *horizontal = Scaled(r.horizontalNumerator * factor, r.horizontalExponent + shift,
                         r.horizontalDenominator);
    return 0;
}
