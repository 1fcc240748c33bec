// The depth scale of a pane: its line, end labels, minor ticks and major numbers.
#include "graphics/colors/color_ids.h"
#include "graphics/stream/graphic_stream.h"
#include "graphics/text/text_flags.h"
#include "sonarui/chart_window/chart_text.h"
#include "sonarui/chart_window/depth_scale.h"
#include "sonarui/chart_window/pane_labels.h"
#include "sonarui/chart_window/sonar_chart_window.h"

#include <algorithm>

namespace {

constexpr i32 kMinorTickImage = 257;
constexpr u32 kLabelFlags = kTextCentre | kTextSizeMiddle | kTextHalo;
// Major numbers stand about 55 pixels apart: a 480-row pane has at most 10.
constexpr i32 kMaxMajorNumbers = 32;

} // namespace

// The end labels stay inside the pane (left of its side columns). Where one meets what the
// pane keeps readable it moves past it, the top one down and the bottom one up; as it then
// no longer marks its depth exactly, the major numbers go before it and it is left out
// when it would meet one. A major number that would meet what the pane keeps readable, or
// an end label in its place, is left out.
void tWndSonarSonar::DrawDepthScale(const tChartPane& pane, const tPaneGeometry& g, tLabelKeepOut& labels) {
    if (!RangeDrawable()) return;
    tGraphicStream& s = *Stream();
    const i32 bottom = Bottom();
    const i32 xd = g.xd;
    s.SetClipRect(tRect{x, y, Right(), bottom});
    const tShownRange range = LevelRange(pane.level);
    const i32 rows = chartRows_;
    const tScaleSteps steps = ScaleStepsFor(range.span, rows);
    const i32 font = ScaleLabelFont(pane);

    const tString topLabel = ScaleTopLabel(range.top);
    const tString bottomLabel = ScaleBottomLabel(rangeBottom_);
    const i32 topY = y + DepthRow(range, rangeTop_, rows) + ChartTextHeight(font, topLabel) / 2;
    const i32 bottomY = y + DepthRow(range, rangeBottom_, rows) - ChartTextHeight(font, bottomLabel) / 2;
    const i32 paneRight = g.separatorX >= 0 ? g.separatorX - 1 : pane.x + pane.w - 1;
    const tRect room{pane.x, pane.y, paneRight, pane.y + pane.h - 1};
    const tLabelKeepOut readable = labels;
    tChartLabel top = PlaceChartLabel(font, topLabel, xd, topY, kLabelFlags, room, readable, tLabelWay::kDown);
    tChartLabel end = PlaceChartLabel(font, bottomLabel, xd, bottomY, kLabelFlags, room, readable, tLabelWay::kUp);
    const bool topMoved = top.moved, endMoved = end.moved;
    if (top.shown && !topMoved) labels.Add(top.ink);
    if (end.shown && !endMoved) labels.Add(end.ink);

    s.SetImageGroup(0);
    s.SetSchemeColor(kSlotTextHalo, kColorOverlayHalo);
    s.SetSchemeColor(kSlotText, kColorOverlayText);
    struct tMajor {
        f64 depth;
        i32 y;
        tRect ink;
    };
    tMajor majors[kMaxMajorNumbers];
    i32 majorCount = 0;
    ForEachMajorNumber(range, steps, rows, [&](f64 depth) {
        const tString label = ScaleMajorLabel(depth, steps);
        const i32 labelY = y + DepthRow(range, depth, rows) - 1;
        const tRect ink = ChartTextInk(kScaleMajorFont, label, xd, labelY, kLabelFlags);
        if (labels.Met(ink) || majorCount == kMaxMajorNumbers) return;
        labels.Add(ink);
        majors[majorCount++] = {depth, labelY, ink};
    });
    // A moved end label stays the end of the numbers: above the first, below the last.
    if (topMoved && top.shown)
        top.shown = !labels.Met(top.ink) && (majorCount == 0 || top.ink.bottom + labels.Gap() < majors[0].ink.top);
    if (endMoved && end.shown)
        end.shown = !labels.Met(end.ink) &&
                    (majorCount == 0 || end.ink.top - labels.Gap() > majors[majorCount - 1].ink.bottom);
    if (topMoved && top.shown) labels.Add(top.ink);
    if (endMoved && end.shown) labels.Add(end.ink);

    s.SetSchemeColor(0, kColorOverlayHalo);
    for (i32 dx = -1; dx <= 1; ++dx) s.DrawVLineRaw(xd + dx, y, bottom);
    // The line runs between the end labels where they stand.
    const i32 halfFont = ChartFontHeight(font) / 2;
    const i32 lineTop = std::max<i32>(top.shown ? top.y + halfFont : y, y);
    const i32 lineBottom = std::min<i32>(end.shown ? end.y - halfFont : bottom, bottom);
    if (lineBottom > lineTop && lineBottom < bottom + 1) {
        s.SetSchemeColor(0, kColorOverlayText);
        s.DrawVLineRaw(xd, lineTop, lineBottom);
    }
    s.SetFont(font);
    if (top.shown) s.DrawText(top.x, top.y, kLabelFlags, 0, topLabel);
    if (end.shown) s.DrawText(end.x, end.y, kLabelFlags, 0, bottomLabel);

    // A tick would cross an end label that stands over its row.
    auto underEndLabel = [&](i32 row) {
        return (top.shown && row >= top.ink.top && row <= top.ink.bottom) ||
               (end.shown && row >= end.ink.top && row <= end.ink.bottom);
    };
    ForEachMinorTick(range, steps, rows, [&](f64 depth) {
        const i32 row = y + DepthRow(range, depth, rows) - 1;
        if (!underEndLabel(row)) s.DrawImage(xd, row, kMinorTickImage, true, false);
    });
    s.SetFont(kScaleMajorFont);
    for (i32 i = 0; i < majorCount; ++i)
        s.DrawText(xd, majors[i].y, kLabelFlags, 0, ScaleMajorLabel(majors[i].depth, steps));
}
