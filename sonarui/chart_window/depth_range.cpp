/*
 * Turns a zoom level and offset into a depth range, and depths into bounded pixel rows.
 */
#include "sonarui/chart_window/depth_range.h"

#include "sonarui/records/sonar_view_options.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr f64 kRoundLimit = 16777216.0;
}

bool DrawableRange(f64 top, f64 bottom) { return std::isfinite(top) && std::isfinite(bottom) && bottom > top; }

tShownRange ZoomWindowRange(f64 top, f64 span, i32 offset, i32 level) {
    const f64 scale = f64(1 << level);
    // At level 1, a span of 40 from top 0 with offset 240 gives top 10 and span 20.
    return {top + offset * span / (kSonarReferenceRows * scale), span / scale};
}

i32 HeldRound(f64 value) {
    // A NaN would pass through the clamp, and its conversion to an integer is undefined.
    if (std::isnan(value)) return 0;
    return i32(std::round(std::clamp(value, -kRoundLimit, kRoundLimit)));
}

i32 DepthRow(const tShownRange& range, f64 depth, i32 rows) {
    if (!(range.span > 0)) return 0;
    return HeldRound(rows * (depth - range.top) / range.span);
}
