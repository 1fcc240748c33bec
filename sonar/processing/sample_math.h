// Conversions the column processor uses: floors and products kept inside their types,
// so that a wild range never overflows an index or a score.
#pragma once

#include "kernel/types.h"

#include <cmath>
#include <cstdint>

inline i64 FloorToI64(f64 value) {
    if (!(value == value)) return 0;
    if (value >= 9.0e15) return i64(9000000000000000LL);
    if (value <= -9.0e15) return -i64(9000000000000000LL);
    return i64(std::floor(value));
}

inline i32 SaturateI32(f64 value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return i32(value); // toward zero
}

// floor(value) as a sample index limited to lo..hi.
inline i32 FloorIndex(f64 value, i32 lo, i32 hi) {
    const i64 v = FloorToI64(value);
    return v < lo ? lo : v > hi ? hi : i32(v);
}

inline i32 ClampI32(i64 v, i32 lo, i32 hi) { return v < lo ? lo : v > hi ? hi : i32(v); }
