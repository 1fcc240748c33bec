/*
 * Runs the life of a chart window: it reads the stored settings, asks the sonar for one or two
 * chart views and fills the context menu. OnGroupEvent is the hub: it loads the records into
 * members, and RebuildChartViews then turns record 5, the zoom level and the zoom offsets into
 * view requests, so the loads have to come first. The views are held as handles in views_,
 * released before a rebuild and in the destructor. viewsPending_ and viewsValid_ keep the outcome
 * of the last build, and a chart behind a handle is touched under the server's mutex.
 */
#include "sonarui/chart_window/sonar_chart_window.h"

#include "graphics/server/graphics_server.h"
#include "host/identity/model.h"
#include "services/overlay/overlay_state.h"
#include "services/overlay/overlay_store.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/server/sonar_server.h"
#include "sonarui/chart_window/zoom_window.h"
#include "windows/menu_server/interface_menu_server.h"
#include "windows/menu_server/menu_entry_list.h"
#include "windows/menus/menu_item_records.h"
#include "windows/menus/window_menu.h"
#include "windows/page_chooser/stored_pages.h"

namespace {

// Pack(480, 480) is 0x01E001E0; the mask keeps an oversized low value out of the high half.
constexpr u32 Pack(u32 low, u32 high) { return (low & 0xFFFF) | high << 16; }
constexpr u16 kScreen = 480;

// The EventGenerator's events the window takes: chart updates (3; listened to from the
// start, so that a window made before the sonar's primary views builds its own at the
// first column), 1, a range change (8), display flags changed (9) and 10.
constexpr u32 kEventIds[] = {3, 1, 8, 9, 10};
constexpr u32 kEventRangeChanged = 8;
constexpr u32 kEventDisplayFlagsChanged = 9;

// A chart view's result when its parent (the channel's primary view) does not exist yet.
constexpr i32 kNoParentView = 2;

// The context menu's rows (group 4) and their order keys.
struct tContextRow {
    u32 type;
    u16 key;
};
constexpr tContextRow kCursorRows[] = {{1022, 200}, {kMenuSeparatorType, 220}};
constexpr tContextRow kSonarRows[] = {{1007, 260}, {1000, 270}, {1001, 280}, {1008, 290}, {1005, 300}, {1009, 310}};
constexpr tContextRow kShortSonarRows[] = {{1007, 260}, {1001, 280}, {1008, 290}, {1018, 305}};
constexpr tContextRow kLastRows[] = {{1002, 320}, {kMenuSeparatorType, 350}};
// The standard entries (overlay data, a separator, settings) follow.
constexpr i32 kStandardRows = 3;

template <size_t N> i32 AddRows(const tContextRow (&rows)[N]) {
    tInterfaceMenuServer menus;
    for (const tContextRow& r : rows) menus.AddMenuEntry({kMenuRowGroup, r.type}, r.key);
    return i32(N);
}

u32 PackedPosition(const tWindowMaking& m) { return m.position; }
u32 PackedSize(const tWindowMaking& m) {
    // A window made with position and size both zero gets the full 480 by 480; a zero size at
    // another position is passed on as it is.
    return m.position == 0 && m.size == 0 ? Pack(kScreen, kScreen) : m.size;
}

} // namespace

tWndSonarSonar::tWndSonarSonar(const tWindowMaking& making)
    : tWindow(making.identity, PackedPosition(making), PackedSize(making), 0, 0, making.ownerLock, making.surface,
              making.factory, 0) {
    for (u32 id : kEventIds) ListenTo(id);
    instance_ = 0;
    // The two panes of a split-frequency window show two different channels.
    if (Type() == kSonarChartSplitFrequencyType) {
        u32 preset = 0;
        tInterfaceSonar::GetRecord108(&preset);
        tSonarRecord5 r5;
        tInterfaceSonar::GetRecord5(preset, &r5);
        // c is derived from b so that the two differ: b = 0 gives 2, any other b gives 0.
        r5.c = r5.b != 0 ? 0 : 2;
        tInterfaceSonar::SetRecord5(preset, r5, 0);
    }
}

tWndSonarSonar::~tWndSonarSonar() {
    views_[0].Release();
    views_[1].Release();
}

bool tWndSonarSonar::SplitType() const {
    return Type() == kSonarChartSplitZoomType || Type() == kSonarChartSplitFrequencyType;
}

i16 tWndSonarSonar::GetZoomLevel() const {
    return SonarZoomLevel(Type(), view_.zoomLevel, flags_.f[kFlagZoomOff] != 0);
}

void tWndSonarSonar::OnOpen() {
    chartRows_ = i16(h);
    keyStep_ = 4;
    ApplyChartColours();
    tInterfaceSonar().SetChannelAlternate(Type() == kSonarChartSplitFrequencyType ? 1 : 0, 0);
    // Nothing else asks for the keys' repeat.
    SetupKeyRepeat();
}

void tWndSonarSonar::ApplyChartColours() {
    chartColoursScheme_ = AppliedColourScheme();
    u32 preset = 0;
    tInterfaceSonar::GetRecord108(&preset);
    // Writing record 12 back makes the sonar redraw its charts in the current colours.
    tSonarColourTable colours;
    tInterfaceSonar::GetColourTable(preset, &colours);
    tInterfaceSonar::SetColourTable(preset, colours);
}

void tWndSonarSonar::ReadRecords() {
    tInterfaceSonar::GetRecord108(&preset_);
    LoadUnitsSettings(units_);
    pageId_ = StoredLastPageId(StoredCurrentGroup());
    tInterfaceSonar::GetRecord5(preset_, &record5_);
    tInterfaceSonar::GetRecord7(preset_, &record7_);
    previousRangeEnd_ = record7_.rangeEnd;
    sonarOn_ = record7_.sonarOn;
}

void tWndSonarSonar::LoadViewRecords() {
    // view_ is handed whole to the load, so the scroll still pending is put back afterwards and a
    // reload cannot lose it.
    const i32 pendingScroll = view_.pendingScroll;
    LoadSonarViewOptions(instance_, &view_);
    view_.pendingScroll = pendingScroll;
    LoadSonarDisplayFlags(instance_, &flags_);
}

void tWndSonarSonar::OnGroupEvent() {
    ReadRecords();
    // Night mode switched on or off: the history shows in the new scheme at once.
    if (GraphicsServerBuilt() && AppliedColourScheme() != chartColoursScheme_) ApplyChartColours();
    LoadOverlayArray(overlaySet_, GetOverlayInstance());
    overlayRect_ = OverlayRectOf(overlaySet_);
    SetOverlaySwitch(IsOverlayEnabled());
    overlayView_.SetSource(overlaySet_, Stream());
    LoadViewRecords();
    u32 fileIndex = 0;
    u8 third = 0;
    tInterfaceSonar::GetSimulation(&simulate_, &fileIndex, &third);
    RebuildChartViews();
    UpdateRangeScale();
    maxZoomLevel_ = kMaxSonarZoomLevel;
    u8 status = 0;
    tInterfaceSonar().PollStatusByte(&status);
}

void tWndSonarSonar::OnCommand(u32 eventId, u32 /*word*/) {
    if (eventId == kEventDisplayFlagsChanged) {
        LoadViewRecords();
    } else if (eventId == kEventRangeChanged) {
        OnRangeChanged();
    }
}

void tWndSonarSonar::RebuildChartViews() {
    viewsPending_ = 1;
    // Before ready_ is set, a call just leaves viewsPending_ at 1 and keeps the old handles.
    if (!ready_) return;
    tSonarServer& server = SonarServer();
    // Each view's scroll state survives the rebuild.
    tChartIdPair kept[2];
    for (i32 i = 0; i < 2; ++i) {
        // The chart pointer is used while the mutex is held and not kept; where no chart resolves,
        // kept[i] stays as constructed.
        tMutexGuard hold(server.Mutex());
        if (tSonarChart* chart = server.ResolveChart(views_[i])) kept[i] = chart->ShownPair();
    }
    views_[0].Release();
    views_[1].Release();

    const u32 type = Type();
    // A change of type drops a stored zoom, except into split zoom. lastBuiltType_ starts at -1,
    // so the first build counts as a change: a type 1001 window opened with level 2 stored goes to
    // level 0 and saves that, while a later rebuild of the same window keeps its zoom.
    if (i32(type) != lastBuiltType_ && type != kSonarChartSplitZoomType && view_.zoomLevel != 0) {
        view_.zoomLevel = 0;
        SaveSonarViewOptions(instance_, view_);
    }
    lastBuiltType_ = i32(type);

    const i16 level = GetZoomLevel();
    tSonarChartViewRequest request;
    request.height = h;
    request.level = u16(level);
    request.topRow = view_.zoomOffset[level];
    request.primary = 0;
    request.frequency = u16(record5_.b);
    // Copied before the split changes below: in a split-frequency window the second pane keeps
    // record 5's b and the default channel, while the first moves to channel 1 with c.
    tSonarChartViewRequest second = request;
    // With w = 480 a split window gets 480 / 2 - 1 = 239 columns for each pane, a single-pane
    // window 479.
    historyColumns_ = SplitType() ? (i32(w) >> 1) - 1 : i32(w) - 1;
    cursorLimit_ = historyColumns_;
    request.width = second.width = u16(historyColumns_);
    if (!SplitType()) request.scaledFlag = h != kScreen;
    if (type == kSonarChartSplitZoomType) {
        second.level = 0;
        second.topRow = view_.zoomOffset[0];
    } else if (type == kSonarChartSplitFrequencyType) {
        request.channel = 1;
        request.frequency = u16(record5_.c);
    }

    tInterfaceSonar sonar;
    const i32 made = sonar.CreateChartView(request, &views_[0]);
    i32 madeSecond = 0;
    if (SplitType()) madeSecond = sonar.CreateChartView(second, &views_[1]);
    // Both results must be 0; madeSecond stays 0 when no second view is asked for. A failure other
    // than kNoParentView leaves viewsPending_ at 0.
    const bool valid = made == 0 && madeSecond == 0;
    viewsValid_ = valid;
    // Without the channel's primary view the views are made again at a later draw.
    viewsPending_ = !valid && (made == kNoParentView || madeSecond == kNoParentView);
    if (!valid) {
        // One view may have been made while the other failed; both are released, so that no half
        // pair is kept.
        views_[0].Release();
        views_[1].Release();
        return;
    }
    for (i32 i = 0; i < 2; ++i) {
        if (kept[i].first < 0 || kept[i].second < 0) continue;
        tMutexGuard hold(server.Mutex());
        if (tSonarChart* chart = server.ResolveChart(views_[i])) chart->SetShownPair(kept[i]);
    }
    sonar.GetChartViewByte(views_[instance_ & 1], &rangeFollow_);
}

void tWndSonarSonar::OpenContextMenu() {
    tInterfaceMenuServer().ClearMenuEntries();
    i32 rows = 0;
    if (view_.cursorMode) rows += AddRows(kCursorRows);
    rows += GetProductVariantFlag() == 1 ? AddRows(kShortSonarRows) : AddRows(kSonarRows);
    rows += AddRows(kLastRows);
    AddStandardContextMenuEntries();
    overlayRect_.x = x;
    overlayRect_.y = y;
    overlayRect_.right = Right();
    overlayRect_.bottom = Bottom();
    // The count covers the rows added above plus the standard ones: without the cursor 6 + 2 + 3 =
    // 11, with it 13; the short list gives 4 + 2 + 3 = 9, or 11.
    PublishMenuOverlayArea(rows + kStandardRows);
}

tWindow* MakeSonarChartWindow(const tWindowMaking& making) { return new tWndSonarSonar(making); }
