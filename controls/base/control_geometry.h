// The small geometry types of the controls: i16 points and rectangles with inclusive
// corners, and u16 sizes.
#pragma once

#include "kernel/types.h"

struct tPoint16 {
    i16 x = 0;
    i16 y = 0;
};

struct tSize16 {
    u16 width = 0;
    u16 height = 0;
};

struct tRect16 {
    i16 left = 0;
    i16 top = 0;
    i16 right = 0;
    i16 bottom = 0;
};

inline bool operator==(const tRect16& a, const tRect16& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A value clamped into the i16 range.
constexpr i16 ClampToI16(i64 v) {
    return v < -32768 ? i16(-32768) : v > 32767 ? i16(32767) : i16(v);
}
