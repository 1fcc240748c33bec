/*
 * Turns a gauge description and a value into the angles, steps, letters and radii that a dial is
 * drawn from. The functions keep no state; each result depends on the arguments alone. DialArcMode
 * picks the mode that the span and angle functions take. DialSpan gives an unsigned size for
 * angles that match their mode, and Sign adds the direction afterwards, so the mode must come from
 * the same angles and direction as the description passed with it.
 */
#include "controls/dial/dial_tables.h"

#include "controls/gauge/gauge_description.h"

#include <cmath>

namespace {

// Widened before subtracting, so limits far apart do not overflow; zero or negative means an empty
// or inverted range.
i64 Range(const tGaugeDescription& d) { return i64(d.valueMaximum) - d.valueMinimum; }

i32 Sign(const tGaugeDescription& d) { return d.needleDirection != 0 ? -1 : 1; }

} // namespace

i32 DialArcMode(i32 start, i32 end, i32 needleDirection) {
    return (start < end ? 2 : 0) + (needleDirection != 0 ? 1 : 0);
}

// Clockwise from 225 to 135 is mode 0 and spans 135 - 225 + 360 = 270 degrees.
i64 DialSpan(i32 arcMode, i32 start, i32 end) {
    const i64 s = start, e = end;
    switch (arcMode) {
    case kArcClockwiseThroughZero:
        return s == e ? 0 : e - s + 360;
    case kArcCounterClockwise:
        return s - e;
    case kArcClockwise:
        return e - s;
    case kArcCounterClockwiseThroughZero:
        return s == e ? 0 : s - e + 360;
    default:
        return 0;
    }
}

// A scale through 0° is two pieces joined by "or": for 225 to 135 clockwise, 300 and 90 are on it
// and 180 is not.
bool DialAngleOnScale(i32 arcMode, i32 a, i32 start, i32 end) {
    switch (arcMode) {
    case kArcClockwiseThroughZero:
        return a >= start || a <= end;
    case kArcCounterClockwise:
        return end <= a && a <= start;
    case kArcClockwise:
        return start <= a && a <= end;
    case kArcCounterClockwiseThroughZero:
        return a <= start || a >= end;
    default:
        return false;
    }
}

tLeadingDigit DialLeadingDigit(i32 value) {
    if (value < 10) return {value, 1};
    i32 power = 1;
    // 4700 ends as digit 4, power 1000. The largest i32 ends at power 1000000000, which still
    // fits.
    while (value >= 10) {
        value /= 10;
        power *= 10;
    }
    return {value, power};
}

i32 DialNeedleAngle(const tGaugeDescription& d, i32 arcMode, f64 value) {
    const i64 range = Range(d);
    f64 share = 0;
    // The self-comparison is false only for NaN, which therefore leaves the needle at the start
    // angle.
    if (range > 0 && value == value) {
        share = (value - f64(d.valueMinimum)) / f64(range);
        share = share < 0 ? 0 : share > 1 ? 1 : share;
    }
    const f64 span = f64(DialSpan(arcMode, d.angleStart, d.angleEnd));
    // For 0..100 on the 225 to 135 clockwise scale, value 50 gives 135 + 225 = 360, which wraps to
    // 0. One correction is enough while the start angle is within 0..359 and the span at most 360.
    i64 angle = i64(std::lround(share * span)) * Sign(d) + d.angleStart;
    if (angle >= 360) angle -= 360;
    else if (angle < 0) angle += 360;
    return i32(angle);
}

i32 DialTickAngle(const tGaugeDescription& d, i32 arcMode, i64 v) {
    const i64 range = Range(d);
    if (range <= 0) return i32((i64(d.angleStart) - 90) % 360);
    // Unlike the needle, a tick is neither held to the range nor wrapped: value 50 on that same
    // scale gives 135 + 225 - 90 = 270.
    const f64 degreesPerUnit = f64(DialSpan(arcMode, d.angleStart, d.angleEnd)) / f64(range);
    const f64 angle = f64(v - d.valueMinimum) * degreesPerUnit * Sign(d) + f64(d.angleStart) - 90.0;
    // Angles of any scale stay within a few turns; the clamp only keeps the conversion defined.
    return i32(angle < -1e9 ? -1e9 : angle > 1e9 ? 1e9 : angle);
}

i64 DialMinorStep(const tGaugeDescription& d) {
    i64 step = d.tickSpacing < 1 ? 1 : d.tickSpacing;
    const i64 range = Range(d);
    // Raising never lowers the step, since range / step >= 200 means range / 200 >= step. Range
    // 1000 with spacing 1 gets step 5. The result is at least 1, so a loop adding it always
    // advances.
    if (range > 0 && range / step >= 200) step = range / 200;
    return step;
}

bool DialIsMajor(const tGaugeDescription& d, i64 v) {
    // The first test also keeps the modulo from dividing by zero.
    return d.majorTickSpacing >= 1 && v % d.majorTickSpacing == 0;
}

char DialLetter(const tGaugeDescription& d, i64 v) {
    static constexpr char kStrip[] = "    E  FC  HD  UNESW    ";
    if (d.tickStyle < 1 || d.tickStyle > 4) return 0;
    const i64 quarter = Range(d) / 4;
    i32 k = -1;
    // The minimum is tested first and wins when a small range makes a quarter equal to it. Each
    // style owns four characters of kStrip: style 1 at the maximum reads index 1 * 4 + 3 = 7, an
    // F.
    if (v == d.valueMinimum) k = 0;
    else if (v == quarter) k = 1;
    else if (v == 3 * quarter) k = 2;
    else if (v == d.valueMaximum) k = 3;
    if (k < 0) return 0;
    const char c = kStrip[d.tickStyle * 4 + k];
    return c == ' ' ? 0 : c;
}

tDialSizes DialSizes(i32 width, i32 height, i32 labelHalfExtent) {
    tDialSizes s;
    const i32 side = width < height ? width : height;
    // Each size builds on those before it, so the order matters. For 200 x 240 with half extent 8:
    // outer 99, inner 86, ticks 77 and 72, needle 69, half width 7, hub 9, label 62, text ring 52.
    // Very small dials give negative radii; side 0 has majorTick -5.
    s.outer = side > 0 ? (side - 1) / 2 : 0;
    s.inner = s.outer * 87 / 100;
    s.minorTick = s.inner * 90 / 100;
    s.majorTick = s.minorTick - 5;
    s.needleLength = s.minorTick * 90 / 100;
    s.needleHalfWidth = s.outer / 14 < 2 ? 2 : s.outer / 14;
    s.hub = s.outer / 10 < 2 ? 2 : s.outer / 10;
    s.label = s.majorTick - 2 - labelHalfExtent;
    s.textRing = s.label - labelHalfExtent - 2;
    return s;
}

i64 DialHalfChordSquare(i32 r) {
    // r 86 gives 84² - 43² = 5207. r 0 gives 4, which is positive, but its root 2 fails the second
    // condition for the window.
    const i64 a = i64(r) - 2, b = i64(r) / 2;
    return a * a - b * b;
}
