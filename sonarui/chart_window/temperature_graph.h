// The water temperature graph over a chart pane: the temperatures kept with the chart's
// columns, smoothed over 7 columns, on a scale of 1 to 100 degrees drawn in the window's
// rows 20 (top) to 120 (bottom). Columns without a temperature are skipped.
#pragma once

#include "kernel/types.h"
#include "sonar/chart/chart_view_entry.h"

#include <cmath>

// The value a column record holds when no temperature came with it.
inline constexpr f32 kNoTemperature = kNoWaterTemperature;
inline constexpr i32 kGraphTopRow = 20;
inline constexpr i32 kGraphBottomRow = 120;

struct tTemperatureScale {
    f64 lo = 0;   // the scale's bottom, whole degrees
    i32 span = 0; // 1, 2, 5, 10, 20, 50 or 100
};

inline bool HasTemperature(f32 t) { return t != kNoTemperature && std::isfinite(t); }

// Degrees Celsius in the units record's temperature unit (1 Celsius, 0 Fahrenheit, any
// other Kelvin).
f64 TemperatureInUnit(f64 celsius, i32 unit);

// The scale of the temperatures (Celsius, newest first); false when none is present, and
// then nothing is drawn.
bool TemperatureScaleOf(const f32* newestFirst, i32 count, i32 unit, tTemperatureScale* out);

// The graph's segments: walking the columns from `chartWidth` down to 2, one entry back
// per column, each entry with a temperature adds the mean of the last 7 (primed with the
// 6 newest) as the point (paneX + column − 1, 120 − row), row = (mean − lo) × 100 / span;
// `segment(x0, y0, x1, y1)` gets each line from the previous point.
template <class F>
void ForEachTemperatureSegment(const f32* newestFirst, i32 count, i32 unit, const tTemperatureScale& scale, i32 paneX,
                               i32 chartWidth, F&& segment);

// ---- implementation ------------------------------------------------------------------

#include <algorithm>

template <class F>
void ForEachTemperatureSegment(const f32* newestFirst, i32 count, i32 unit, const tTemperatureScale& scale, i32 paneX,
                               i32 chartWidth, F&& segment) {
    constexpr i32 kSmoothing = 7;
    if (count <= 0 || scale.span <= 0) return;
    f64 window[kSmoothing] = {};
    i32 filled = 0, next = 0;
    auto push = [&](f64 v) {
        window[next] = v;
        next = (next + 1) % kSmoothing;
        filled = std::min(filled + 1, kSmoothing);
    };
    for (i32 i = 0; i < count && filled < kSmoothing - 1; ++i)
        if (HasTemperature(newestFirst[i])) push(TemperatureInUnit(newestFirst[i], unit));
    bool havePoint = false;
    i32 px = 0, py = 0;
    for (i32 column = chartWidth, entry = 0; column >= 2; --column, entry = (entry + 1) % count) {
        if (!HasTemperature(newestFirst[entry])) continue;
        push(TemperatureInUnit(newestFirst[entry], unit));
        f64 sum = 0;
        for (i32 k = 0; k < filled; ++k) sum += window[k];
        const f64 row = std::clamp((sum / filled - scale.lo) * 100 / scale.span, 0.0, 100.0);
        const i32 x = paneX + column - 1;
        const i32 y = kGraphBottomRow - i32(row);
        if (havePoint) segment(px, py, x, y);
        havePoint = true;
        px = x;
        py = y;
    }
}
