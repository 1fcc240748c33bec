// The chart window's redraw: the range refresh, the panes and what each pane draws, the
// split separator, the debug overlay and the supply gauge.
#include "graphics/colors/color_ids.h"
#include "graphics/stream/graphic_stream.h"
#include "host/identity/model.h"
#include "lib/time/time_clock.h"
#include "services/data/data_catalogue.h"
#include "services/data/data_values.h"
#include "services/data/device_identity.h"
#include "services/overlay/overlay_state.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/server/sonar_server.h"
#include "sonar/source/sonar_source.h"
#include "sonarui/chart_window/chart_text.h"
#include "sonarui/chart_window/sonar_chart_window.h"
#include "sonarui/chart_window/zoom_window.h"
#include "sonarui/records/focused_sonar_instance.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr u32 kRangeRefreshMs = 2000;
constexpr i32 kFillStyle = 0;
constexpr i32 kOutlineStyle = 14;
// Columns from a pane's edge within which the cursor scrolls the chart.
constexpr i32 kCursorScrollMargin = 15;

} // namespace

// The clamp protects both uses of the level: the index into zoomOffset and the power of two that
// divides the span in ZoomWindowRange.
tShownRange tWndSonarSonar::LevelRange(i32 level) const {
    level = std::clamp<i32>(level, 0, kMaxSonarZoomLevel);
    return ZoomWindowRange(rangeTop_, rangeSpan_, view_.zoomOffset[level], level);
}

// The keel offset is added before the unit factor is applied, so it counts in the range record's
// own unit. A range of 0 to 10 with an offset of 0.5 and a factor of 2 gives top 1, bottom 21 and
// span 20.
void tWndSonarSonar::UpdateRangeScale() {
    unitFactor_ = DisplayDepthFactor(units_);
    const f64 offset = SonarSource().DataSource().KeelOffset();
    rangeTop_ = (record7_.rangeStart + offset) * unitFactor_;
    rangeBottom_ = (record7_.rangeEnd + offset) * unitFactor_;
    rangeSpan_ = rangeBottom_ - rangeTop_;
}

// Runs on each redraw, so depth and zone stay current between two range refreshes. The depth is
// stored even when its value is not valid, so readers must look at depthValid_ first.
void tWndSonarSonar::ReadDepthAndZone() {
    unitFactor_ = DisplayDepthFactor(units_);
    tDataValue value;
    GetDataValue(value, DeviceDataIdentOf(kDataDepth, 0, 0), kDataAnyDevice);
    depth_ = f32(value.value * unitFactor_);
    depthValid_ = value.IsValid();
    const tAlarmSettings alarms = SonarSource().AlarmSettings();
    zoneUpper_ = alarms.values[2] * unitFactor_;
    zoneLower_ = alarms.values[3] * unitFactor_;
}

void tWndSonarSonar::Draw() {
    tGraphicStream* s = Stream();
    if (!s) return;
    const u32 now = GetMilliseconds();
    // The signed difference stays right when the millisecond counter wraps: with the refresh due
    // at 0x10 and now at 0xFFFFFFF0 it is -32, so not yet due, where a plain comparison would
    // refresh at once.
    if (i32(now - nextRangeRefresh_) >= 0) {
        nextRangeRefresh_ = now + kRangeRefreshMs;
        UpdateRangeScale();
    }
    if (viewsPending_ && ready_ && !viewsValid_) RebuildChartViews();
    // Losing the focus breaks a run of Exit presses, so presses from two visits do not add up.
    if (PaneFocused()) SetFocusedSonarInstance(instance_);
    else exitPresses_ = 0;
    ReadDepthAndZone();
    if (record7_.flag) FollowDepth();

    tChartPaneInputs in;
    in.type = Type();
    in.effectiveLevel = GetZoomLevel();
    in.channelB = record5_.b;
    in.channelC = record5_.c;
    in.amplitude = flags_.f[kFlagAmplitudeColumn];
    in.zoomBar = flags_.f[kFlagZoomBar];
    in.alarmColumn = flags_.f[kFlagZoomOff] || flags_.f[kFlagAlarmBand];
    in.dualChannel = GetProductChannelCount() > 1;
    tChartPane panes[kMaxChartPanes];
    const i32 count = ChartPanesOf(in, x, y, w, h, panes);
    for (i32 i = 0; i < count; ++i) DrawPane(panes[i], i);
    if (SplitType()) DrawSeparator(SplitColumn(x, w));

    u8 debug = 0;
    {
        // The mutex covers just the copy of the byte; the overlay is drawn after its release.
        tSonarServer& server = SonarServer();
        tMutexGuard hold(server.Mutex());
        debug = server.record16.member[4];
    }
    if (debug) DrawDebugOverlay();
    DrawSupplyGauge();

    // The first draw tells the chart views' widths: they are made for the next one.
    if (!ready_ && viewsPending_) RedrawWindow();
    ready_ = 1;
    if (viewsValid_) SetOverlayDisplayReady(true);
}

void tWndSonarSonar::DrawSeparator(i32 xs) {
    tGraphicStream& s = *Stream();
    const tRect window{x, y, Right(), Bottom()};
    s.SetClipRect(window);
    const struct {
        i32 dx;
        tColorId colour;
    } lines[] = {{2, kColorInk}, {1, kColorLight}, {0, kColorLight}, {-1, kColorPaper}};
    for (const auto& line : lines) {
        s.SetSchemeColor(0, line.colour);
        s.DrawVLineRaw(xs + line.dx, window.top, window.bottom);
    }
    s.SetSchemeColor(0, kColorLight);
}

// The scale width is taken from the full range's bottom, not the zoomed one, so moving the zoom
// window does not shift the scale line.
tPaneMeasures tWndSonarSonar::MeasurePane(const tChartPane& pane) const {
    tPaneMeasures m;
    m.zeroWidth = ChartTextWidth(kSideColumnFont, tString("0"));
    const i32 font = ScaleLabelFont(pane);
    m.scaleWidth = std::max(ChartTextWidth(font, tString(rangeBottom_, 0)), ChartTextWidth(font, tString("0.0")));
    m.pingSpeed = record7_.pingSpeed > 0;
    m.sideColumns = viewsValid_;
    m.zoomLevels = maxZoomLevel_ > 0;
    return m;
}

// The order matters: the geometry gives the chart width, the cursor is held to it, the keep-out is
// gathered, and only then are image, columns and labels drawn over one another. The width is also
// kept in chartWidths_, from which EnterCursorMode places the cursor.
void tWndSonarSonar::DrawPane(const tChartPane& pane, i32 index) {
    tGraphicStream& s = *Stream();
    const tRect rect{pane.x, pane.y, pane.x + pane.w - 1, pane.y + pane.h - 1};
    s.SetClipRect(rect);
    s.SetSchemeColor(5, kColorSonarPaneEmpty);
    s.DrawBox(rect.left, rect.top, rect.right, rect.bottom, kFillStyle);
    s.SetSchemeColor(0, kColorInk);
    s.DrawBox(rect.left, rect.top, rect.right, rect.bottom, kOutlineStyle);
    s.SetSchemeColor(0, kColorLight);
    s.SetSchemeColor(5, kColorWindowBack);

    const tPaneGeometry g = PaneGeometryOf(pane, MeasurePane(pane));
    chartWidths_[index] = i16(g.chartWidth);
    const bool cursorDrawn = viewsValid_ && view_.cursorMode && !flags_.f[kFlagZoomOff];
    if (cursorDrawn) ClampCursorColumn(g.chartWidth);
    tLabelKeepOut labels;
    KeepPaneReadable(pane, g, labels);
    if (!viewsValid_) {
        DrawStatusLabels(pane, labels);
    } else {
        DrawChartImage(pane, g);
        // The side columns stand over the image's newest columns.
        if (g.alarm.On()) DrawAlarmZone(pane, g.alarm);
        if (g.zoomBar.On()) DrawZoomBar(pane, g.zoomBar);
        if (g.separatorX >= 0) DrawSideSeparator(pane, g.separatorX);
        if (g.amplitude.On()) DrawAmplitudeColumn(pane, g.amplitude);
        DrawDepthScale(pane, g, labels);
        if (flags_.f[kFlagTemperatureGraph]) DrawTemperatureGraph(pane, g, labels);
        // Cursor mode can end without the server's window flag being cleared, as in OnRightKey at
        // the newest column; the else branch clears it on the next redraw.
        if (view_.cursorMode && record7_.sonarOn) DrawHistoryBar(pane, g.chartWidth);
        else SonarServer().SetWindowFlag(0);
        DrawStatusLabels(pane, labels);
        if (cursorDrawn) ApplyCursor(pane, g.chartWidth);
    }
    if (pane.overlays) {
        overlayRect_.x = u16(rect.left);
        overlayRect_.y = u16(rect.top);
        overlayRect_.right = u16(rect.right);
        overlayRect_.bottom = u16(rect.bottom);
        DrawOverlayArray(overlayView_, overlayRect_, 1);
    }
    s.SetClipRect(tRect{x, y, Right(), Bottom()});
}

void tWndSonarSonar::DrawChartImage(const tChartPane& pane, const tPaneGeometry& g) {
    if (g.chartWidth <= 0) return;
    // The view shows the newest history columns; a narrower image keeps the newest ones.
    tSonarChartSection section;
    section.rect = tRect{pane.x, pane.y, pane.x + g.chartWidth - 1, pane.y + pane.h - 1};
    // With 400 history columns and a chart 300 wide the section starts at column 100 and ends at
    // the newest; a chart wider than the history starts at 0.
    section.scrollX = std::max(historyColumns_ - g.chartWidth, 0);
    tInterfaceSonar().DrawChartSection(View(pane.view), section, *Stream());
}

// A narrower chart than the cursor's column brings the cursor (and its limit) in, before
// the pane keeps its read-outs clear and draws them.
void tWndSonarSonar::ClampCursorColumn(i32 chartWidth) {
    if (chartWidth <= 0 || view_.cursorColumn < chartWidth) return;
    view_.cursorColumn = chartWidth - 1;
    cursorLimit_ = chartWidth - 1;
}

// The cursor column grows to the left, back in time, and so does a positive pendingScroll. The
// views scroll only when the cursor is near the edge it moves towards: in a chart 300 wide, column
// 290 with 5 pending is past 285 and scrolls.
void tWndSonarSonar::ApplyCursor(const tChartPane& pane, i32 chartWidth) {
    if (chartWidth <= 0) return;
    const i32 cursorX = PaneCursorX(pane, chartWidth);
    DrawCursorColumn(pane, cursorX);
    const bool atLeft = view_.cursorColumn > chartWidth - kCursorScrollMargin && view_.pendingScroll > 0;
    const bool atRight = view_.cursorColumn < kCursorScrollMargin && view_.pendingScroll < 0;
    if (atLeft || atRight) {
        SonarServer().CallChartViewArg(views_[0], view_.pendingScroll);
        if (SplitType()) SonarServer().CallChartViewArg(views_[1], view_.pendingScroll);
    }
    // Dropped even when no scroll was sent, so movement in mid-chart does not pile up. It also
    // keeps the second pane of a split window from sending again what the first has sent to both
    // views.
    view_.pendingScroll = 0;
    DrawCursorRow(pane, cursorX);
}
