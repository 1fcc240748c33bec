#include "lib/math/trig_int.h"

#include "lib/math/generated/trig_tables.h"

i32 CosDeg(i32 degrees) {
    i32 a = degrees % 360; // computed without negating, so INT32_MIN is fine
    if (a < 0) a += 360;
    if (a <= 90) return kCosDegTable[a];
    if (a <= 180) return -kCosDegTable[180 - a];
    if (a <= 270) return -kCosDegTable[a - 180];
    return kCosDegTable[360 - a];
}

i32 SinDeg(i32 degrees) {
    // a - 90 without overflow at the bottom of the range.
    return CosDeg(static_cast<i32>((static_cast<i64>(degrees) - 90) % 360));
}

i32 Atan2Deg8(i32 y, i32 x) {
    if (x == 0) {
        if (y == 0) return 0;
        return y > 0 ? 720 : -720;
    }
    // Magnitudes in 64 bits: |INT32_MIN| does not fit an i32.
    i64 a = y < 0 ? -static_cast<i64>(y) : y;
    i64 b = x < 0 ? -static_cast<i64>(x) : x;
    if (a > 0x200000) {
        a >>= 9;
        b >>= 9;
    }
    i32 angle;
    if (a >= b) {
        angle = a == 0 ? 0 : 720 - kAtanDeg8Table[(b * 512) / a];
    } else {
        angle = kAtanDeg8Table[(a * 512) / b];
    }
    if (x < 0) return y >= 0 ? 1440 - angle : angle - 1440;
    if (y < 0) return -angle;
    return angle;
}

i32 Atan2Deg(i32 y, i32 x) { return Atan2Deg8(y, x) >> 3; }
