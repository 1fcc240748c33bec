// The depth scale of a pane: its line, end labels, minor ticks and major numbers.
#include "graphics/colors/color_ids.h"
#include "graphics/stream/graphic_stream.h"
#include "graphics/text/text_flags.h"
#include "sonarui/chart_window/chart_text.h"
#include "sonarui/chart_window/depth_scale.h"
#include "sonarui/chart_window/sonar_chart_window.h"

#include <algorithm>

namespace {

constexpr i32 kMinorTickImage = 257;
constexpr u32 kLabelFlags = kTextCentre | kTextSizeMiddle | kTextHalo;

} // namespace

void tWndSonarSonar::DrawDepthScale(const tChartPane& pane, i32 xd) {
    if (!RangeDrawable()) return;
    tGraphicStream& s = *Stream();
    const i32 bottom = Bottom();
    s.SetClipRect(tRect{x, y, Right(), bottom});
    const tShownRange range = LevelRange(pane.level);
    const i32 rows = chartRows_;
    const tScaleSteps steps = ScaleStepsFor(range.span, rows);
    const i32 font = ScaleLabelFont(pane);

    const tString topLabel = ScaleTopLabel(range.top);
    const tString bottomLabel = ScaleBottomLabel(rangeBottom_);
    const i32 topY = y + DepthRow(range, rangeTop_, rows) + ChartTextHeight(font, topLabel) / 2;
    const i32 bottomY = y + DepthRow(range, rangeBottom_, rows) - ChartTextHeight(font, bottomLabel) / 2;
    // A label is centred on the line unless that would pass the window's right edge.
    auto labelX = [&](const tString& label) { return std::min(xd, i32(Right()) - ChartTextWidth(font, label) / 2); };

    s.SetSchemeColor(0, kColorOverlayHalo);
    for (i32 dx = -1; dx <= 1; ++dx) s.DrawVLineRaw(xd + dx, y, bottom);
    const i32 halfFont = ChartFontHeight(font) / 2;
    const i32 lineTop = std::max<i32>(topY + halfFont, y);
    const i32 lineBottom = std::min<i32>(bottomY - halfFont, bottom);
    if (lineBottom > lineTop && lineBottom < bottom + 1) {
        s.SetSchemeColor(0, kColorOverlayText);
        s.DrawVLineRaw(xd, lineTop, lineBottom);
    }
    s.SetSchemeColor(kSlotTextHalo, kColorOverlayHalo);
    s.SetSchemeColor(kSlotText, kColorOverlayText);
    s.SetFont(font);
    s.DrawText(labelX(topLabel), topY, kLabelFlags, 0, topLabel);
    s.DrawText(labelX(bottomLabel), bottomY, kLabelFlags, 0, bottomLabel);

    s.SetImageGroup(0);
    ForEachMinorTick(range, steps, rows, [&](f64 depth) {
        s.DrawImage(xd, y + DepthRow(range, depth, rows) - 1, kMinorTickImage, true, false);
    });
    s.SetFont(kScaleMajorFont);
    ForEachMajorNumber(range, steps, rows, [&](f64 depth) {
        s.DrawText(xd, y + DepthRow(range, depth, rows) - 1, kLabelFlags, 0, ScaleMajorLabel(depth, steps));
    });
}
