/*
 * Draws the noise screen in layers: grid, echo bars, then labels, each over the one before. A
 * pixel column is mapped to a sample by depth, so the bars keep the same 0 to 60 foot scale
 * whatever range the samples cover. Drawing also feeds the caller's echo average, so each redraw
 * adds to it.
 */
#include "sonarui/sonar_test/noise_screen.h"

#include "graphics/colors/color_ids.h"
#include "graphics/stream/graphic_stream.h"
#include "graphics/text/text_flags.h"
#include "lib/math/math_round.h"
#include "lib/math/moving_average.h"
#include "lib/text/string.h"

#include <algorithm>

namespace {

constexpr i32 kGridStep = 20;
constexpr i32 kGridTop = 29;
constexpr i32 kGridBottom = 477;
constexpr i32 kGridLastColumn = 460;
constexpr i32 kGridLastRow = 469;
constexpr i32 kBarsLeft = 2;
constexpr i32 kBarsRight = 477;
constexpr i32 kBarsBottom = kNoiseScreenHeight + 28;
constexpr f32 kShownDepth = 60.0f;
// Pixels per foot of the labels: 476 columns over 60 feet.
constexpr f32 kLabelPixelsPerFoot = 7.933333f;
constexpr i32 kLabelStep = 79;
constexpr i32 kEchoLeft = 50;
constexpr i32 kEchoFloor = 5;

} // namespace

i32 NoiseScreenSampleIndex(i32 x, f32 lowerDepth) {
    // Written as a negation so that NaN is turned away as well as zero and negative depths.
    if (!(lowerDepth > 0.0f)) return -1;
    // At x 240 a lower depth of 60 gives 238 × 1 × 1920 / 476 = sample 960; a lower depth of 120
    // gives 480.
    const f32 at = f32(x - kBarsLeft) * (kShownDepth / lowerDepth) * f32(kNoiseScreenSamples) / f32(kNoiseScreenWidth);
    // A range shallower than 60 feet would read past the column's end.
    if (!(at < f32(kNoiseScreenSamples))) return kNoiseScreenSamples - 1;
    return std::clamp(RoundToInt(at), 0, kNoiseScreenSamples - 1);
}

void DrawNoiseScreen(tGraphicStream& s, i32 left, i32 top, const u8* samples, f32 lowerDepth,
                     tMovingAverage& echoAverage) {
    s.SetSchemeColor(0, kColorPaper);
    s.SetSchemeColor(kSlotText, kColorText);
    s.SetSchemeColor(kSlotTextHalo, kColorPaper);
    for (i32 x = 0; x <= kGridLastColumn; x += kGridStep) s.DrawVLine(left + x, top + kGridTop, top + kGridBottom);
    for (i32 y = kGridTop; y <= kGridLastRow; y += kGridStep) s.DrawHLine(left + kBarsLeft, top + y, left + kBarsRight);
    s.SetSchemeColor(0, kColorInk);
    if (lowerDepth > 0.0f) {
        for (i32 x = kBarsLeft; x <= kBarsRight; ++x) {
            const i32 sample = samples[NoiseScreenSampleIndex(x, lowerDepth)];
            if (x > kEchoLeft && sample > kEchoFloor) echoAverage.Add(sample);
            // Doubling makes weak echoes visible, and samples from 128 up share the full height:
            // sample 100 gives 350 rows, sample 200 gives 447.
            const i32 h = kNoiseScreenHeight * std::min(2 * sample, 255) / 256;
            s.DrawVLine(left + x, top + kBarsBottom - h, top + kBarsBottom);
        }
    }
    // The depth labels over the bars, haloed so that they read on black; the last one
    // ends at the right edge instead of running past it.
    for (i32 x = kBarsLeft; x <= kBarsRight; x += kLabelStep) {
        const i32 feet = RoundToInt(f32(x - kBarsLeft) / kLabelPixelsPerFoot);
        // Labels start at x 2, 81 and so on to 476; only the last has no room for another step and
        // is right-aligned.
        const u32 flags = kTextHalo | (x + kLabelStep > kBarsRight ? kTextRight : 0);
        s.DrawText(left + x, top + kGridTop, flags, 0, tString(feet, false));
    }
}
