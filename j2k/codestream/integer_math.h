// Integer helpers of the geometry: divisions rounding up, and powers of two.
#pragma once

#include <bit>

#include "kernel/types.h"

inline constexpr u64 CeilDiv(u64 a, u64 b) {
    return (a + b - 1) / b;
}
inline constexpr u64 CeilShift(u64 a, u32 s) {
    return (a + (u64(1) << s) - 1) >> s;
}
inline constexpr bool IsPowerOfTwo(u32 v) {
    return std::has_single_bit(v);
}
// floor(log2(v)); 0 for 0 and 1.
inline constexpr u32 Log2(u32 v) {
    return v > 1 ? u32(std::bit_width(v)) - 1 : 0;
}
