// Where a chart pane's parts stand, from the right edge inwards: the alarm column, the
// zoom bar and their separator, then the depth scale line with the amplitude column right
// of it, and the width of chart image left of the scale.
//
// Narrow panes drop columns: below 230 pixels the alarm column (when the zoom bar is on),
// below 180 the zoom bar, below 160 the amplitude column.
#pragma once

#include "kernel/types.h"
#include "sonarui/chart_window/chart_panes.h"

struct tPaneMeasures {
    i32 zeroWidth = 0;     // "0" in the side columns' font
    i32 scaleWidth = 0;    // the wider of the range bottom's and "0.0"'s labels
    bool pingSpeed = false; // record 7's ping speed is above 0
    bool sideColumns = false; // the views are valid (the side columns draw only then)
    bool zoomLevels = true;   // the max zoom level is above 0 (the zoom bar draws only then)
};

struct tColumnSpan {
    i32 left = 0, right = -1;
    bool On() const { return right >= left; }
};

struct tPaneGeometry {
    tColumnSpan alarm;
    tColumnSpan zoomBar;
    i32 separatorX = -1;  // its lines at x, x − 1 and the pane's right edge; -1 none
    i32 xr = 0;           // the right edge left for the scale and the amplitude column
    i32 xd = 0;           // the scale line
    i32 scaleWidth = 0;   // the scale labels' width, centred on the line (the measures')
    tColumnSpan amplitude;
    i32 chartWidth = 0;
};

// The amplitude column's width: 76 in a pane wider than 320 with a ping speed, 58 in one
// at least 240 wide, else 38.
i32 AmplitudeColumnWidth(i32 paneWidth, bool pingSpeed);

tPaneGeometry PaneGeometryOf(const tChartPane& pane, const tPaneMeasures& m);

// The scale labels' font: the larger one at full range in a pane with overlays or the
// scale font flag.
i32 ScaleLabelFont(const tChartPane& pane);
inline constexpr i32 kScaleMajorFont = 16;
inline constexpr i32 kScaleLargeFont = 18;
inline constexpr i32 kSideColumnFont = 15;
