/*
 * Lays a pane out with one running right edge: each column that is kept takes its width off the
 * edge and moves it left, so the order of the steps is the order on the screen. A dropped column
 * leaves its room to the parts left of it.
 */
#include "sonarui/chart_window/pane_geometry.h"

namespace {

constexpr i32 kAlarmDropWidth = 230;
constexpr i32 kZoomBarDropWidth = 180;
constexpr i32 kAmplitudeDropWidth = 160;
// A side column is its "0" this much wider (the zoom bar 2 more).
constexpr i32 kSideColumnPadding = 12;
constexpr i32 kZoomBarExtra = 2;

} // namespace

i32 AmplitudeColumnWidth(i32 paneWidth, bool pingSpeed) {
    if (paneWidth > 320 && pingSpeed) return 76;
    return paneWidth >= 240 ? 58 : 38;
}

i32 ScaleLabelFont(const tChartPane& pane) {
    return pane.level == 0 && (pane.overlays || pane.scaleFont) ? kScaleLargeFont : kScaleMajorFont;
}

tPaneGeometry PaneGeometryOf(const tChartPane& pane, const tPaneMeasures& m) {
    tPaneGeometry g;
    bool alarm = pane.alarmColumn && m.sideColumns;
    bool zoomBar = pane.zoomBar && m.sideColumns && m.zoomLevels;
    bool amplitude = pane.amplitude;
    // This asks whether the pane wants a zoom bar, not whether one will be drawn, so the alarm
    // column goes even where the bar is dropped too.
    if (pane.w < kAlarmDropWidth && pane.zoomBar) alarm = false;
    if (pane.w < kZoomBarDropWidth) zoomBar = false;
    if (pane.w < kAmplitudeDropWidth) amplitude = false;

    const i32 paneRight = pane.x + pane.w - 1;
    i32 edge = paneRight - 2;
    if (alarm) {
        g.alarm = {edge - m.zeroWidth - kSideColumnPadding, edge};
        edge = g.alarm.left - 1;
    }
    if (zoomBar) {
        g.zoomBar = {edge - (m.zeroWidth + kZoomBarExtra) - kSideColumnPadding, edge};
        edge = g.zoomBar.left - 1;
    }
    if (alarm || zoomBar) {
        g.separatorX = edge;
        edge -= 1;
    }
    g.xr = edge;
    g.scaleWidth = m.scaleWidth;
    g.xd = edge - ((m.scaleWidth - 1) >> 1) - 5;
    if (amplitude) {
        const i32 a = edge - AmplitudeColumnWidth(pane.w, m.pingSpeed);
        // In a pane 320 wide at x 0 without side columns, the edge is 317 and a scale width of 31
        // puts the line at 297. An amplitude column of 58 starts at 259, so the line moves to 257
        // and the chart is 256 wide.
        if (g.xd > a - 2) {
            g.xd = a - 2;
            g.amplitude = {a, edge};
        } else {
            g.amplitude = {g.xd + 2, edge};
        }
        g.chartWidth = g.xd - pane.x - 1;
    } else {
        g.chartWidth = pane.w - 1;
    }
    return g;
}
