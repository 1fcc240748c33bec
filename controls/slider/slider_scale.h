// Where a slider's value stands along its run of pixels, and the step its keys move by.
#pragma once

#include "kernel/types.h"

// The offset of `value` along a run `span` pixels long from `minimum` (offset 0) to
// `maximum` (offset span), truncating. An empty range (maximum <= minimum) or a negative
// span puts every value at offset 0; the product is taken in 64 bits.
constexpr i32 ValueOffset(i32 value, i32 minimum, i32 maximum, i32 span) {
    if (maximum <= minimum || span <= 0) return 0;
    return i32(i64(value - minimum) * span / (maximum - minimum));
}

// A step below 1 would stall the keys or turn them round: it moves by 1.
constexpr i32 EffectiveStep(i32 step) { return step < 1 ? 1 : step; }

// A value kept inside minimum..maximum.
constexpr i32 ClampValue(i32 value, i32 minimum, i32 maximum) {
    return value < minimum ? minimum : value > maximum ? maximum : value;
}
