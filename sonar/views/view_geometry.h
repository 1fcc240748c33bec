// Where a derived view's rows and columns come from in its parent primary view.
#pragma once

#include "kernel/types.h"
#include "sonar/chart/sonar_chart.h"

inline constexpr i32 kMaxViewLevel = 2;
// A derived view's canvas is larger than the shown area by this margin.
inline constexpr i32 kDerivedMarginColumns = 43;
inline constexpr i32 kDerivedMarginRows = 25;
inline constexpr i32 kMaxCanvasSide = 32767;

// How many parent rows (as a power of two) one row of the view covers: parent level less
// the view's own, 0 for a primary view.
i32 ViewRowShift(const tSonarChart& view);

// The largest top row that keeps the shown rows inside the parent's canvas.
i32 MaxTopRow(const tSonarChart& view);
i16 ClampTopRow(const tSonarChart& view, i32 top);

// The parent column and the column number where a derived view's columns end: the newer
// id of `pair` when the parent still holds it, else the parent's newest column (the one
// before its write position). False without a parent.
struct tViewAnchor {
    i32 column = 0;
    i32 id = -1;
};
bool FindViewAnchor(const tSonarChart& view, tChartIdPair pair, tViewAnchor* out);
