// Making a chart view: a primary view per channel with its column records, or a derived
// view of the primary view with the same owner pair and channel.
#include "graphics/interface/interface_graphics.h"
#include "graphics/stream/graphic_stream.h"
#include "kernel/mutex.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/server/sonar_server.h"
#include "sonar/views/view_conversion.h"
#include "sonar/views/view_geometry.h"
#include "sonar/views/view_pixels.h"

namespace {

inline constexpr i32 kCanvasKindPrimary = 0;
inline constexpr i32 kCanvasKindDerived = 2;
inline constexpr i32 kCanvasKindSecondChannel = 5;

// Takes the first match in table order, or null when no chart fits.
tSonarChart* FindParent(const tChartTable& charts, const tSonarChartViewRequest& r) {
    for (u16 i = 0; i < charts.Count(); ++i) {
        tSonarChart* c = charts.At(i);
        const tChartShape& s = c->Shape();
        // A chart with a history is itself derived, so it is passed over. Every parent is
        // therefore a primary view and views are never chained.
        if (!c->History() && s.owner[0] == r.owner[0] && s.owner[1] == r.owner[1] && c->Channel() == r.channel)
            return c;
    }
    return nullptr;
}

bool Refused(const tSonarServer& server, const tSonarChartViewRequest& r, i32* width, i32* height) {
    // The requested size is tested before the margins go on. The two outputs are written only once
    // this line has passed.
    if (server.charts.Count() >= kMaxCharts || r.width < 1 || r.height < 1 || r.level > kMaxViewLevel) return true;
    *width = r.width + (r.primary ? 0 : kDerivedMarginColumns);
    *height = r.height + (r.primary ? 0 : kDerivedMarginRows);
    return *width > kMaxCanvasSide || *height > kMaxCanvasSide;
}

// The chart with its canvas and handle; null (nothing left behind) when either fails.
tSonarChart* MakeChart(const tSonarChartViewRequest& r, i32 width, i32 height, u8 channelOneDrawing, tHandle* out) {
    tChartShape shape;
    shape.owner[0] = r.owner[0];
    shape.owner[1] = r.owner[1];
    shape.width = i16(width);
    shape.height = i16(height);
    // The shown size leaves out the margins that a derived canvas carries; for a primary view both
    // sizes are the same.
    shape.shownWidth = i16(r.width);
    shape.shownHeight = i16(r.height);
    shape.scaledFlag = r.scaledFlag;
    shape.second = r.second;
    tSonarChart* chart = new tSonarChart(shape);
    if (!chart) return nullptr;
    tSonarChartRef hold(chart);

    i32 kind = r.primary ? kCanvasKindPrimary : kCanvasKindDerived;
    // The channel overrides the choice above: primary and derived views of a non-zero channel both
    // get this kind, which also makes them take the drawing switch below.
    if (r.channel != 0) kind = kCanvasKindSecondChannel;
    const tCanvasSize size{i16(width), i16(height)};
    const u32 noMask = 0;
    const u8 bpp8 = 1;
    tResourceHandle canvas;
    if (tInterfaceGraphics().CreateCanvas(&size, &noMask, &kind, &bpp8, &canvas) != 0) return nullptr;
    chart->CanvasHandle() = canvas;
    if (kind == kCanvasKindSecondChannel) {
        tGraphicStream stream;
        stream.AttachCanvas(canvas);
        stream.SetEnabled(channelOneDrawing);
    }
    if (tResourceHandle::Attach(chart, *out) != 0) {
        out->Release();
        return nullptr;
    }
    return chart;
}

} // namespace

i32 tInterfaceSonar::CreateChartView(const tSonarChartViewRequest& r, tHandle* view) {
    tHandle scratch;
    tHandle& out = view ? *view : scratch;
    // Emptied before the request is checked, so a refused request leaves no earlier view in the
    // caller's handle.
    out.Release();
    tSonarServer& s = SonarServer();
    tMutexGuard hold(s.Mutex());

    i32 width = 0, height = 0;
    if (Refused(s, r, &width, &height)) return 1;
    tSonarChart* parent = r.primary ? nullptr : FindParent(s.charts, r);
    if (!r.primary) {
        if (!parent) return 2;
        // Equal levels pass: a parent at level 1 accepts views of level 0 and 1 and refuses level
        // 2.
        if (r.level > parent->Level()) return 1; // a view finer than its parent
    }
    tSonarChart* chart = MakeChart(r, width, height, s.views.channelOneDrawing, &out);
    if (!chart) return 1;
    // Negative ids stand for nothing shown yet; ScrollDerivedView returns early while the older id
    // is below 0.
    chart->SetShownPair({-100, -101});
    chart->SetLevel(r.level);
    chart->SetFrequency(r.frequency);
    chart->SetChannel(r.channel);
    if (r.primary) {
        if (!chart->MakeColumnRecords()) {
            out.Release();
            return 1;
        }
        // The records start out blank but numbered 0..width-1, and the counter is then set just
        // past them, so the ids carry on without a gap.
        for (i32 i = 0; i < width; ++i) {
            chart->EntryAt(i) = tChartViewEntry{};
            chart->EntryAt(i).id = u32(i);
        }
        chart->SetColumnCounter(width);
        BuildViewFishSymbols();
    } else {
        chart->SetParent(parent);
        s.ReadFishDepthUnit(); // a window makes its views again when the options change
    }
    // The records or the parent are in place before the chart joins the table, where other code
    // can find it. If the table refuses it, the handle is emptied again.
    if (!s.charts.Add(chart)) {
        out.Release();
        return 1;
    }
    chart->SetRegistry(&s);

    tGraphicStream stream;
    stream.AttachCanvas(chart->Canvas());
    if (r.primary) {
        // Range units per canvas row: a range of 0..60 over 300 rows gives 0.2.
        chart->SetRowScale((s.record7.rangeEnd - s.record7.rangeStart) / f32(height));
        const u8 background = s.ChannelBackground(r.channel);
        // The graphics lock is taken while the server's mutex is already held; other code that
        // needs both must keep that order.
        tServerLockGuard graphics(GraphicsLock());
        tViewPixels::Of(chart->Canvas()).Fill(background);
    } else {
        chart->SetTopRow(ClampTopRow(*chart, r.topRow));
        s.RedrawViewColumns(chart, chart->TopRow(), stream, 0, chart->Shape().shownWidth);
        // Records what the canvas now holds, because ScrollDerivedView measures its next move from
        // this pair.
        chart->SetDrawnPair(chart->ShownPair());
    }
    return 0;
}
