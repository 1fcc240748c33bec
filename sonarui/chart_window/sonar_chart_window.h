// tWndSonarSonar: the sonar chart window (group 0, types 1000..1004), the unit's main
// view. It shows the Sonar engine's chart views of the live sonar: one pane over the
// window (1000 beside the flasher, 1001 and 1002 full screen) or two side by side (1003
// split zoom: a zoomed pane left of the full-range pane; 1004 split frequency: the second
// channel left of the first). Each pane has a depth scale, optional side columns (alarm
// band, zoom bar, amplitude column), a temperature graph, status labels and, when
// stopped, a cursor and a history bar.
//
// Records 14 (view options: zoom, cursor) and 15 (display flags) of instance 0 hold what
// the user chose; every chart window shares them.
//
// Where the files are: sonar_chart_window.cpp (life, settings reload, chart views, context
// menu), chart_window_draw.cpp (the redraw and the panes), chart_side_columns.cpp,
// chart_scale_draw.cpp, chart_amplitude_draw.cpp, chart_temperature_draw.cpp,
// chart_cursor_draw.cpp (cursor and history bar), chart_labels_draw.cpp (status labels,
// debug overlay, supply gauge), chart_window_keys.cpp (keys, zoom moves, the auto-range
// question), chart_range_events.cpp (range change, depth following).
#pragma once

#include "kernel/handle.h"
#include "lib/settings/units.h"
#include "services/overlay/overlay_item_array.h"
#include "services/overlay/overlay_view.h"
#include "sonar/records/sonar_records.h"
#include "sonarui/chart_window/chart_panes.h"
#include "sonarui/chart_window/depth_range.h"
#include "sonarui/chart_window/pane_geometry.h"
#include "sonarui/records/sonar_display_flags.h"
#include "sonarui/records/sonar_view_options.h"
#include "windows/window/label_keep_out.h"
#include "windows/window/window.h"
#include "windows/window/window_making.h"

class tWndSonarSonar : public tWindow {
public:
    explicit tWndSonarSonar(const tWindowMaking& making);
    ~tWndSonarSonar() override;

    // ---- tWindow ------------------------------------------------------------------------
    void OnPopupResult(u32 button) override;
    void OnUpKey(u8 pressed) override;
    void OnDownKey(u8 pressed) override;
    void OnLeftKey(u8 pressed) override;
    void OnRightKey(u8 pressed) override;
    void OnExitKey(u8 pressed) override;
    void OnZoomInKey(u8 pressed) override;
    void OnZoomOutKey(u8 pressed) override;
    void OpenContextMenu() override;
    // The settings reload (options changed, and the first load at activation).
    void OnGroupEvent() override;
    void SetupKeyRepeat() override;
    void OnOpen() override;
    void Draw() override;
    void OnCommand(u32 eventId, u32 word) override;

    // ---- What tests read ------------------------------------------------------------------
    const tSonarViewOptions& ViewOptions() const { return view_; }
    const tSonarDisplayFlags& DisplayFlags() const { return flags_; }
    i16 ChartWidth(i32 pane) const { return pane >= 0 && pane < kMaxChartPanes ? chartWidths_[pane] : 0; }
    u16 HistoryEndFlag() const { return historyEnd_; }
    bool ViewsValid() const { return viewsValid_ != 0; }
    // The range's bottom in the display unit, as the depth scale shows it.
    f64 ShownRangeBottom() const { return rangeBottom_; }
    // The effective zoom level (0 with zoom off; at least 1 in a split-zoom window).
    i16 GetZoomLevel() const;
    // "Stopped" shows while the sonar is off, except beside the flasher (its page shows it).
    bool ShowsStopped() const;

private:
    // sonar_chart_window.cpp
    void RebuildChartViews();
    void ReadRecords();
    void LoadViewRecords();
    // Writes record 12 back: the sonar draws its charts again in the active scheme.
    void ApplyChartColours();
    u32 Type() const { return Identity().type; }
    bool SplitType() const;
    const tHandle& View(i32 which) const { return views_[which & 1]; }

    // chart_window_draw.cpp
    void UpdateRangeScale();
    void ReadDepthAndZone();
    void DrawPane(const tChartPane& pane, i32 index);
    void DrawSeparator(i32 xs);
    tPaneMeasures MeasurePane(const tChartPane& pane) const;
    void DrawChartImage(const tChartPane& pane, const tPaneGeometry& g);
    void ClampCursorColumn(i32 chartWidth);
    void ApplyCursor(const tChartPane& pane, i32 chartWidth);

    // chart_side_columns.cpp
    void DrawAlarmZone(const tChartPane& pane, const tColumnSpan& column);
    void DrawZoomBar(const tChartPane& pane, const tColumnSpan& column);
    void DrawSideSeparator(const tChartPane& pane, i32 x);

    // chart_scale_draw.cpp: the labels it draws join `labels`.
    void DrawDepthScale(const tChartPane& pane, const tPaneGeometry& g, tLabelKeepOut& labels);

    // chart_amplitude_draw.cpp
    void DrawAmplitudeColumn(const tChartPane& pane, const tColumnSpan& column);

    // chart_temperature_draw.cpp
    void DrawTemperatureGraph(const tChartPane& pane, const tPaneGeometry& g, tLabelKeepOut& labels);

    // chart_cursor_draw.cpp
    struct tCursorReadout {
        tString label, number, unit;
        i32 labelW = 0, numberW = 0, unitW = 0;
        tRect box;
    };
    tRect HistoryBarBox(const tChartPane& pane, i32 chartWidth) const;
    void DrawHistoryBar(const tChartPane& pane, i32 chartWidth);
    // The cursor's x, its column held inside the chart as the draw holds it.
    i32 PaneCursorX(const tChartPane& pane, i32 chartWidth) const;
    // The depth read-out beside the cursor column; false where the pane shows none.
    bool CursorReadoutOf(const tChartPane& pane, i32 cursorX, tCursorReadout* out) const;
    // The cursor row's read-out box, and its text.
    tRect CursorRowBox(const tChartPane& pane, tString* text) const;
    void DrawCursorColumn(const tChartPane& pane, i32 cursorX);
    void DrawCursorRow(const tChartPane& pane, i32 cursorX);
    // What the pane's labels keep clear of (pane_labels.h).
    void KeepPaneReadable(const tChartPane& pane, const tPaneGeometry& g, tLabelKeepOut& keepOut);
    // The cursor row as a row of the pane (which may show another level).
    i32 PaneCursorRow(const tChartPane& pane) const;
    void DrawDashedVLine(i32 x, i32 y0, i32 y1);
    void DrawDashedHLine(i32 x0, i32 x1, i32 y);

    // chart_labels_draw.cpp
    void DrawStatusLabels(const tChartPane& pane, tLabelKeepOut& labels);
    void DrawDebugOverlay();
    void DrawSupplyGauge();

    // chart_window_keys.cpp
    void ZoomKeyDone();
    bool MoveZoomWindow(bool down, i32 rows);
    bool AskToLeaveAutoRange();
    void EnterCursorMode(bool clearPendingScroll);
    void RaiseKeyStep();
    void SaveViewOptions();

    // chart_range_events.cpp
    void OnRangeChanged();
    void FollowDepth();

    // The range the pane at `level` shows.
    tShownRange LevelRange(i32 level) const;
    bool RangeDrawable() const { return DrawableRange(rangeTop_, rangeBottom_); }

    // Settings (records 14, 15, 5, 7, 8, 4, 108).
    tSonarViewOptions view_;
    tSonarDisplayFlags flags_;
    tSonarRecord5 record5_;
    tSonarRecord7 record7_;
    u32 preset_ = 0;
    UnitsSettings units_;
    u8 simulate_ = 0;
    u8 sonarOn_ = 0;
    u16 instance_ = 0;
    u32 pageId_ = 0;  // the page shown (its stored entry id)

    // Chart views.
    tHandle views_[2];
    i32 lastBuiltType_ = -1;
    u8 viewsPending_ = 0;
    u8 viewsValid_ = 0;
    u8 ready_ = 0;
    u8 rangeFollow_ = 0;
    u32 chartColoursScheme_ = 0; // the colour scheme the charts were last drawn in
    f32 previousRangeEnd_ = 0;
    i32 historyColumns_ = 0;  // the views' width
    i32 cursorLimit_ = 0;     // the cursor column's highest value

    // Drawing.
    i16 chartWidths_[kMaxChartPanes] = {};
    u16 historyEnd_ = 0;
    i16 chartRows_ = 480;
    u32 nextRangeRefresh_ = 0;
    i16 maxZoomLevel_ = kMaxSonarZoomLevel;
    f64 rangeTop_ = 0, rangeBottom_ = 0, rangeSpan_ = 0;  // display units
    f64 unitFactor_ = 1;
    f32 depth_ = 0;
    u8 depthValid_ = 0;
    f64 zoneUpper_ = 0, zoneLower_ = 0;

    // Keys.
    u16 exitPresses_ = 0;
    i16 keyStep_ = 4;

    // Overlays.
    tOverlayItemArray overlaySet_;
    tOverlayView overlayView_;
    tOverlayRectRecord overlayRect_;
};

tWindow* MakeSonarChartWindow(const tWindowMaking& making);
