// The water temperature graph over a pane, from the temperatures kept with the chart's
// columns.
#include "graphics/colors/color_ids.h"
#include "graphics/stream/graphic_stream.h"
#include "graphics/text/text_flags.h"
#include "sonar/records/interface_sonar.h"
#include "sonarui/chart_window/sonar_chart_window.h"
#include "sonarui/chart_window/temperature_graph.h"

#include <algorithm>

namespace {

constexpr i32 kMaxHistory = 2048;
constexpr i32 kLabelFont = 15;
constexpr i32 kLabelInset = 50;
constexpr i32 kShadowStyle = 2;
constexpr i32 kLineStyle = 0;

} // namespace

void tWndSonarSonar::DrawTemperatureGraph(const tChartPane& pane, i32 chartWidth) {
    static f32 temperatures[kMaxHistory];  // the GroupManager task's alone
    const i32 count = tInterfaceSonar().ReadChartTemperatures(View(pane.view), temperatures, kMaxHistory);
    const i32 unit = units_.choice[kUnitsTemperature];
    tTemperatureScale scale;
    if (!TemperatureScaleOf(temperatures, count, unit, &scale)) return;
    tGraphicStream& s = *Stream();
    s.SetFont(kLabelFont);
    s.SetSchemeColor(kSlotText, kColorOverlayText);
    s.SetSchemeColor(kSlotTextHalo, kColorOverlayHalo);
    const i32 labelX = pane.x + chartWidth - kLabelInset;
    s.DrawText(labelX, y + kGraphTopRow, kTextRaise | kTextHalo, 0, tString(scale.lo + scale.span, 0));
    s.DrawText(labelX, y + kGraphBottomRow, kTextRaise | kTextHalo, 0, tString(scale.lo, 0));
    ForEachTemperatureSegment(temperatures, count, unit, scale, pane.x, chartWidth,
                              [&](i32 x0, i32 y0, i32 x1, i32 y1) {
                                  s.SetSchemeColor(0, kColorInk);
                                  s.DrawLine(x0, y + y0, x1, y + y1, kShadowStyle, true);
                                  s.SetSchemeColor(0, kColorPaper);
                                  s.DrawLine(x0, y + y0, x1, y + y1, kLineStyle, true);
                              });
}
