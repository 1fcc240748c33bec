// The water temperature graph over a pane, from the temperatures kept with the chart's
// columns.
#include "graphics/colors/color_ids.h"
#include "graphics/stream/graphic_stream.h"
#include "graphics/text/text_flags.h"
#include "sonar/records/interface_sonar.h"
#include "sonarui/chart_window/chart_text.h"
#include "sonarui/chart_window/pane_labels.h"
#include "sonarui/chart_window/sonar_chart_window.h"
#include "sonarui/chart_window/temperature_graph.h"

#include <algorithm>

namespace {

constexpr i32 kMaxHistory = 2048;
constexpr i32 kLabelFont = 15;
constexpr i32 kLabelInset = 50;
constexpr i32 kShadowStyle = 2;
constexpr i32 kLineStyle = 0;
constexpr u32 kLabelFlags = kTextRaise | kTextHalo;

} // namespace

// The scale's two numbers keep their rows; where one would meet the depth scale's column
// or anything the pane keeps readable it moves left, and it is left out when that takes it
// out of the pane.
void tWndSonarSonar::DrawTemperatureGraph(const tChartPane& pane, const tPaneGeometry& g, tLabelKeepOut& labels) {
    static f32 temperatures[kMaxHistory];  // the GroupManager task's alone
    const i32 chartWidth = g.chartWidth;
    const i32 count = tInterfaceSonar().ReadChartTemperatures(View(pane.view), temperatures, kMaxHistory);
    const i32 unit = units_.choice[kUnitsTemperature];
    tTemperatureScale scale;
    if (!TemperatureScaleOf(temperatures, count, unit, &scale)) return;
    tGraphicStream& s = *Stream();
    s.SetFont(kLabelFont);
    s.SetSchemeColor(kSlotText, kColorOverlayText);
    s.SetSchemeColor(kSlotTextHalo, kColorOverlayHalo);
    // The depth scale's labels stand centred on its line: the column they may take.
    tLabelKeepOut keepOut = labels;
    const i32 scaleHalf = (g.scaleWidth + 1) / 2 + 2;
    keepOut.Add(tRect{g.xd - scaleHalf, pane.y, pane.x + pane.w - 1, pane.y + pane.h - 1});
    const tRect room{pane.x, pane.y, pane.x + pane.w - 1, pane.y + pane.h - 1};
    const i32 labelX = pane.x + chartWidth - kLabelInset;
    const tString texts[2] = {tString(scale.lo + scale.span, 0), tString(scale.lo, 0)};
    const i32 rows[2] = {y + kGraphTopRow, y + kGraphBottomRow};
    tChartLabel placed[2];
    i32 commonX = labelX;
    for (i32 i = 0; i < 2; ++i) {
        placed[i] =
            PlaceChartLabel(kLabelFont, texts[i], labelX, rows[i], kLabelFlags, room, keepOut, tLabelWay::kLeft);
        if (placed[i].shown) commonX = std::min(commonX, placed[i].x);
    }
    // The two keep one left edge where they can.
    for (i32 i = 0; i < 2; ++i) {
        if (!placed[i].shown) continue;
        tChartLabel label = placed[i];
        const tRect aligned = ChartTextInk(kLabelFont, texts[i], commonX, rows[i], kLabelFlags);
        if (!keepOut.Met(aligned) && aligned.left >= room.left) label = {commonX, rows[i], aligned, true, true};
        labels.Add(label.ink);
        s.DrawText(label.x, label.y, kLabelFlags, 0, texts[i]);
    }
    ForEachTemperatureSegment(temperatures, count, unit, scale, pane.x, chartWidth,
                              [&](i32 x0, i32 y0, i32 x1, i32 y1) {
                                  s.SetSchemeColor(0, kColorInk);
                                  s.DrawLine(x0, y + y0, x1, y + y1, kShadowStyle, true);
                                  s.SetSchemeColor(0, kColorPaper);
                                  s.DrawLine(x0, y + y0, x1, y + y1, kLineStyle, true);
                              });
}
