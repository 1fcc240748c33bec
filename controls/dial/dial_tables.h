// The arithmetic of the dial gauge: scale span per arc mode, angles on the scale, the
// needle and tick angles, the minor step, the label letters and the size table.
//
// Angles are whole degrees clockwise from the top (0 up, 90 right). The arc mode says
// how the scale runs from its start angle to its end angle: 0 clockwise through 0°,
// 1 counter-clockwise, 2 clockwise, 3 counter-clockwise through 0°.
#pragma once

#include "kernel/types.h"

struct tGaugeDescription;

enum tDialArcMode : i32 {
    kArcClockwiseThroughZero = 0,
    kArcCounterClockwise = 1,
    kArcClockwise = 2,
    kArcCounterClockwiseThroughZero = 3,
};

// (start < end ? 2 : 0) + (direction != 0 ? 1 : 0).
i32 DialArcMode(i32 start, i32 end, i32 needleDirection);
// Degrees the scale spans (0 when a mode through 0° has start equal to end).
i64 DialSpan(i32 arcMode, i32 start, i32 end);
// Whether angle a lies on the scale.
bool DialAngleOnScale(i32 arcMode, i32 a, i32 start, i32 end);

struct tLeadingDigit {
    i32 digit;
    i32 power;
};
// Values below 10 give (value, 1); others are divided by 10 until below 10.
tLeadingDigit DialLeadingDigit(i32 value);

// The needle's angle (0..359) for a value: at the start angle for the minimum (and for
// an empty or inverted range), at the end angle for the maximum; values beyond the range
// stand at its ends.
i32 DialNeedleAngle(const tGaugeDescription& d, i32 arcMode, f64 value);
// The angle of a scale value in the cosine frame (0° right, 90° down): the offset from
// the minimum in degrees, signed by the direction, plus start - 90, truncated (an empty
// range gives start - 90 reduced modulo 360).
i32 DialTickAngle(const tGaugeDescription& d, i32 arcMode, i64 v);
// The minor tick step: the first spacing (at least 1), raised to range / 200 when the
// range holds 200 steps or more.
i64 DialMinorStep(const tGaugeDescription& d);
// Whether v gets a major tick: a multiple of the second spacing; spacings below 1 give
// no major ticks.
bool DialIsMajor(const tGaugeDescription& d, i64 v);
// The letter of tick style 1-4 at v (minimum, a quarter of the range, three quarters,
// maximum; the quarters compare v itself), or 0 for none.
char DialLetter(const tGaugeDescription& d, i64 v);

// The sizes left to us, from the dial's outer radius R = (smaller side - 1) / 2:
//   inner radius       87 % of R
//   minor tick radius  90 % of the inner radius; major tick radius 5 less
//   needle length      90 % of the minor tick radius (both needle types)
//   needle half width  R / 14, at least 2 (the triangle's base at the hub)
//   hub radius         R / 10, at least 2
//   label radius       the major tick radius less 2 less half the larger extent of
//                      "20" in the label font
//   text ring radius   the label radius less that half extent less 2
struct tDialSizes {
    i32 outer = 0;
    i32 inner = 0;
    i32 minorTick = 0;
    i32 majorTick = 0;
    i32 needleLength = 0;
    i32 needleHalfWidth = 0;
    i32 hub = 0;
    i32 label = 0;
    i32 textRing = 0;
};
tDialSizes DialSizes(i32 width, i32 height, i32 labelHalfExtent);

// (r - 2)² - (r / 2)² for the digital window of an inner radius r; the window is drawn
// only when this is positive and its rounded root exceeds 2.
i64 DialHalfChordSquare(i32 r);
