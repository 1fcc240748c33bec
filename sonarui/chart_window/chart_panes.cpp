/*
 * Turns a window's type and rectangle into the panes to draw. A template pane takes the common
 * settings; single-pane types copy it once, while split types copy it to the right and left halves
 * and override what differs. An unknown type returns 0 with `out` untouched.
 */
#include "sonarui/chart_window/chart_panes.h"

#include "sonarui/chart_window/zoom_window.h"

i32 ChartPanesOf(const tChartPaneInputs& in, i32 x, i32 y, i32 w, i32 h, tChartPane (&out)[kMaxChartPanes]) {
    tChartPane whole;
    whole.x = x;
    whole.y = y;
    whole.w = w;
    whole.h = h;
    whole.channel = in.channelB;
    whole.amplitude = in.amplitude;
    whole.zoomBar = in.zoomBar;
    whole.alarmColumn = in.alarmColumn;
    whole.zoomLabel = true;
    whole.frequencyLabel = in.dualChannel;
    switch (in.type) {
    case kSonarChartNarrowType:
    case kSonarChartFullType:
    case kSonarChartFullType2:
        out[0] = whole;
        out[0].level = in.effectiveLevel;
        out[0].overlays = in.type != kSonarChartNarrowType;
        return 1;
    case kSonarChartSplitZoomType:
    case kSonarChartSplitFrequencyType: break;
    default: return 0;
    }
    const bool zoom = in.type == kSonarChartSplitZoomType;
    const i32 xs = SplitColumn(x, w);
    tChartPane& right = out[0];
    right = whole;
    right.x = xs;
    right.w = w - (xs - x);
    right.view = 1;
    // The split-frequency window's views are both made at the effective level.
    right.level = zoom ? 0 : in.effectiveLevel;
    right.zoomLabel = zoom;
    right.scaleFont = !zoom;
    tChartPane& left = out[1];
    left = whole;
    // One column stays free between the panes: with x 0 and w 320 the left covers 0..158 and the
    // right 160..319.
    left.w = (w >> 1) - 1;
    left.level = in.effectiveLevel;
    left.overlays = true;
    left.zoomBar = false;
    left.alarmColumn = false;
    if (zoom) {
        left.amplitude = false;
        left.frequencyLabel = false;
    } else {
        left.channel = in.channelC;
        // The left pane keeps view 0 but takes its history from slot 1; the right has view 1 and
        // slot 0.
        left.columnSlot = 1;
        left.scaleFont = true;
    }
    return 2;
}
