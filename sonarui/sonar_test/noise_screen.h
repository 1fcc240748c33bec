// The sonar test's noise screen: a grid over the chart area with depth labels along its
// top, and the latest column's echo strength as one bar per pixel column from the chart
// area's bottom (the column's 1920 samples spread over 0..60 feet of a range whose lower
// depth is given), the labels over them. Bars of strong samples right of x 50 feed the
// echo average.
#pragma once

#include "kernel/types.h"

class tGraphicStream;
class tMovingAverage;

inline constexpr i32 kNoiseScreenSamples = 1920;
inline constexpr i32 kNoiseScreenWidth = 476;
inline constexpr i32 kNoiseScreenHeight = 449;

// Draws at the window's origin (left, top): grid, labels and bars. A lower depth at or
// below 0 draws no bars.
void DrawNoiseScreen(tGraphicStream& s, i32 left, i32 top, const u8* samples, f32 lowerDepth,
                     tMovingAverage& echoAverage);
// The sample shown at pixel column x (2 .. 477) for the lower depth; always inside
// 0..1919. -1 when the lower depth draws nothing.
i32 NoiseScreenSampleIndex(i32 x, f32 lowerDepth);
