/*
 * Picks the scale's steps from a table and decides how many decimals each label gets. The search
 * takes the first match, so the table must stay in ascending order.
 */
#include "sonarui/chart_window/depth_scale.h"

#include <cmath>

namespace {

constexpr tScaleSteps kSteps[] = {
    {0.1, 0.02}, {0.2, 0.05}, {0.5, 0.1}, {1, 0.2},     {2, 0.5},     {5, 1},        {10, 2},       {20, 5},
    {50, 10},    {100, 20},   {200, 50},  {500, 100},   {1000, 200}, {2000, 500}, {5000, 1000}, {10000, 2000},
};
constexpr i32 kStepCount = sizeof kSteps / sizeof kSteps[0];
// Major labels stand at least about this many pixels apart.
constexpr f64 kLabelSpacing = 55.0;
constexpr f64 kWholeTolerance = 0.09;

bool NearlyWhole(f64 v) { return std::fabs(v - std::round(v)) <= kWholeTolerance; }

} // namespace

// A span of 40 over 400 rows leaves 5.5 per label, so the steps are 10 and 2.
tScaleSteps ScaleStepsFor(f64 shownSpan, i32 rows) {
    const f64 perLabel = shownSpan / (rows / kLabelSpacing);
    for (i32 i = 0; i < kStepCount - 1; ++i)
        if (kSteps[i].major >= perLabel) return kSteps[i];
    return kSteps[kStepCount - 1];
}

// 9.95 is written as 10, 9.8 keeps its decimal.
tString ScaleTopLabel(f64 top) { return tString(top, NearlyWhole(top) ? 0 : 1); }

tString ScaleBottomLabel(f64 bottom) {
    return tString(bottom, NearlyWhole(bottom) || std::fabs(bottom) >= 100 ? 0 : 1);
}

tString ScaleMajorLabel(f64 depth, const tScaleSteps& steps) { return tString(depth, steps.major < 1 ? 1 : 0); }
