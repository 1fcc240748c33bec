#include "lib/math/math_round.h"

namespace {

constexpr f64 kI32Max = 2147483647.0;
constexpr f64 kI32Min = -2147483648.0;

// Truncates a value that is already rounded as wanted; the saturation bounds are exact
// in f64 and every f32 converts to f64 exactly.
i32 SaturatingTruncate(f64 v) {
    if (v != v) return 0;
    if (v >= kI32Max) return 0x7FFFFFFF;
    if (v <= kI32Min) return static_cast<i32>(0x80000000u);
    return static_cast<i32>(v);
}

} // namespace

i32 RoundToInt(f32 value) {
    if (value != value) return 0;
    const f32 sum = value >= 0.0f ? value + 0.5f : value - 0.5f;
    return SaturatingTruncate(sum);
}

i32 RoundToInt(f64 value) {
    if (value != value) return 0;
    const f64 sum = value >= 0.0 ? value + 0.5 : value - 0.5;
    return SaturatingTruncate(sum);
}

i32 RoundFloatToInt(f32 value) { return RoundToInt(value); }
i32 RoundDoubleToInt(f64 value) { return RoundToInt(value); }

i32 TruncateToInt(f64 value) { return SaturatingTruncate(value); }

u32 SqrtToInt(u32 value) {
    // Integer square root by bits, then round: r^2 <= v < (r+1)^2, and v > r^2 + r means
    // v is nearer (r+1)^2 since (r + 1/2)^2 = r^2 + r + 1/4.
    u64 v = value;
    u64 r = 0;
    u64 bit = u64{1} << 32;
    while (bit > v) bit >>= 2;
    while (bit != 0) {
        if (v >= r + bit) {
            v -= r + bit;
            r = (r >> 1) + bit;
        } else {
            r >>= 1;
        }
        bit >>= 2;
    }
    // v now holds value - r^2.
    if (v > r) ++r;
    return static_cast<u32>(r);
}

i32 Hypot16(i32 dx, i32 dy) {
    if (dx < -32768 || dx > 32767 || dy < -32768 || dy > 32767) return 0x7FFFFFFF;
    const u32 sum = static_cast<u32>(dx * dx) + static_cast<u32>(dy * dy);
    return static_cast<i32>(SqrtToInt(sum));
}
