// A stopped chart: the history bar under the pane, the dashed cursor lines with the depth
// read-outs.
#include "graphics/colors/color_ids.h"
#include "graphics/stream/graphic_stream.h"
#include "graphics/text/text_flags.h"
#include "lib/text/text_table.h"
#include "services/overlay/overlay_draw.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/server/sonar_server.h"
#include "sonarui/chart_window/chart_text.h"
#include "sonarui/chart_window/history_bar.h"
#include "sonarui/chart_window/sonar_chart_window.h"
#include "windows/window/window_layer.h"

#include <algorithm>

namespace {

constexpr i32 kFillStyle = 0;
constexpr i32 kShownPartStyle = 32;
constexpr i32 kReadoutFrameStyle = 36;
constexpr i32 kCursorFont = 15;
// Runs of four set and four clear bits, the lowest four set.
constexpr u32 kDashPattern = 0x0F0F0F0F;
// Counts the bits of kDashPattern that repeat: all 32, which is four cycles of four drawn and four
// gap pixels.
constexpr u32 kDashLength = 32;
constexpr i32 kDashedStyle = 4;

// Indexed by the depth unit choice, so the order has to follow that setting's values;
// CursorReadoutOf clamps the choice to 0..2 before it looks here.
constexpr tTextId kDepthUnitTexts[] = {kTextDepthFeetShort, kTextDepthFathomsShort, kTextDepthMetersShort};

} // namespace

// DrawHistoryBar clips to this box and KeepPaneReadable reserves it, so the labels avoid exactly
// the rows the bar paints.
tRect tWndSonarSonar::HistoryBarBox(const tChartPane& pane, i32 chartWidth) const {
    return tRect{pane.x, Bottom() - kHistoryBarRows, pane.x + chartWidth, Bottom()};
}

void tWndSonarSonar::DrawHistoryBar(const tChartPane& pane, i32 chartWidth) {
    tChartViewCount count;
    // A failed query is measured as an empty count, whatever it may have left in the struct.
    if (!SonarServer().GetChartViewCount(View(pane.columnSlot), &count)) count = {};
    const tHistoryBar bar = MeasureHistoryBar(count.size, count.span, count.position, chartWidth);
    tGraphicStream& s = *Stream();
    const i32 top = Bottom() - kHistoryBarRows;
    s.SetClipRect(HistoryBarBox(pane, chartWidth));
    s.SetSchemeColor(5, kColorInk);
    s.DrawBox(pane.x, top, pane.x + chartWidth, Bottom(), kFillStyle);
    // With no width only the ink background remains as the bar.
    if (bar.width > 0) {
        s.SetSchemeColor(5, kColorPaper);
        s.DrawBox(pane.x + bar.start, top, pane.x + bar.start + bar.width, Bottom(), kShownPartStyle);
    }
    s.SetSchemeColor(5, kColorWindowBack);
    s.SetClipRect(tRect{x, y, Right(), Bottom()});
    historyEnd_ = bar.endFlag;
}

// The cursor row counts from the top of what the window's own level shows. Adding that level's
// offset gives a row on its whole axis, which doubles in length per level, so a shift converts it
// and the pane's offset is taken off again. With row 100 at level 2, offset 300 and a level 0 pane
// at offset 0: 400 >> 2 = row 100.
i32 tWndSonarSonar::PaneCursorRow(const tChartPane& pane) const {
    // A pane at another level shows the cursor at the same depth.
    const i16 level = GetZoomLevel();
    i32 row = view_.cursorRow;
    if (pane.level != level) {
        const i32 axisRow = row + view_.zoomOffset[level];
        const i32 shifted = pane.level < level ? axisRow >> (level - pane.level) : axisRow << (pane.level - level);
        row = shifted - view_.zoomOffset[pane.level];
    }
    if (record7_.sonarOn) row = std::min<i32>(row, Bottom() - kHistoryBarRows);
    // A depth above the part this pane shows comes out negative and is held at the top row.
    return std::max(row, 0);
}

// The ends are inclusive and a reversed pair draws nothing, so callers can pass an empty piece,
// such as the part above a cursor on the first row. Colours and dash pattern must already be set
// on the stream.
void tWndSonarSonar::DrawDashedVLine(i32 lineX, i32 y0, i32 y1) {
    if (y1 < y0) return;
    Stream()->DrawLine(lineX, y0, lineX, y1, kDashedStyle, true);
}

void tWndSonarSonar::DrawDashedHLine(i32 x0, i32 x1, i32 lineY) {
    if (x1 < x0) return;
    Stream()->DrawLine(x0, lineY, x1, lineY, kDashedStyle, true);
}

// Columns count back from the chart's right edge. With pane.x 0 and a width of 300, column 10
// stands at 290, and column 500 is held to 299 and stands at 1, which leaves room for the line's
// second pixel at 0.
i32 tWndSonarSonar::PaneCursorX(const tChartPane& pane, i32 chartWidth) const {
    return pane.x + chartWidth - std::min<i32>(view_.cursorColumn, chartWidth - 1);
}

// Measures the depth read-out without drawing, so that reserving and painting use one layout. In a
// split window only the pane of the secondary view has one. On false, `out` is left unwritten.
bool tWndSonarSonar::CursorReadoutOf(const tChartPane& pane, i32 cursorX, tCursorReadout* out) const {
    const bool readout = pane.view == 1 || !SplitType();
    if (!readout) return false;
    tChartColumnValue value;
    if (tInterfaceSonar().QueryChartView(View(pane.view), view_.cursorColumn, &value) < 0 || value.valueByte == 0)
        return false;
    const i32 m = LayoutMetrics().margin;
    const u32 depthUnit = u32(std::clamp(units_.choice[kUnitsDepth], 0, 2));
    out->label = TextString(language, kTextSonarDepth);
    out->number = tString(f64(value.value) * unitFactor_, 1);
    out->unit = TextString(language, kDepthUnitTexts[depthUnit]);
    out->labelW = ChartTextWidth(kCursorFont, out->label);
    out->numberW = ChartTextWidth(kCursorFont, out->number);
    out->unitW = ChartTextWidth(kCursorFont, out->unit);
    // Six margins: two before the label, one on each side of the number, two after the unit. With
    // m 4 and widths 40, 30 and 10 the box is 104 wide.
    const i32 boxW = out->labelW + out->numberW + out->unitW + 6 * m;
    const i32 boxH = ChartTextHeight(kCursorFont, out->label) + 2 * m;
    const i32 boxBottom = Bottom() - kHistoryBarRows;
    // The box starts at the cursor until it would pass the window's right edge, then it stops
    // flush with it.
    const i32 left = std::min(cursorX, i32(Right()) - boxW + 1);
    out->box = tRect{left, boxBottom - boxH + 1, left + boxW - 1, boxBottom};
    return true;
}

// The depth comes from the window's level, the box's row from the pane's. With top 10, span 20,
// 101 rows and cursor row 50 the text is 20.00. The divisor is at least 1, so a chart of one row
// or none does not divide by zero.
tRect tWndSonarSonar::CursorRowBox(const tChartPane& pane, tString* text) const {
    const tShownRange range = LevelRange(GetZoomLevel());
    const f64 depth = range.top + view_.cursorRow * range.span / std::max(chartRows_ - 1, 1);
    *text = tString(depth, 2);
    const i32 row = y + PaneCursorRow(pane);
    const i32 fontH = ChartFontHeight(kCursorFont);
    const i32 right = pane.x + pane.w - 2;
    const i32 left = right - ChartTextWidth(kCursorFont, *text) - 13;
    i32 top = std::max<i32>(row - fontH / 2 - 4, y);
    const i32 height = fontH + 14;
    if (top + height - 1 >= Bottom()) top = Bottom() - height;
    return tRect{left, top, right, top + height - 1};
}

void tWndSonarSonar::DrawCursorColumn(const tChartPane& pane, i32 cursorX) {
    tGraphicStream& s = *Stream();
    s.SetSchemeColor(0, kColorCursorLine);
    s.SetSchemeColor(17, kColorCursorGap);
    s.SetDashPattern(kDashPattern, kDashLength);
    const i32 row = y + PaneCursorRow(pane);
    const i32 bottom = pane.y + pane.h - 1;
    // Two adjacent columns make the line two pixels wide; each is split at the cursor row without
    // overlap.
    for (i32 lineX = cursorX - 1; lineX <= cursorX; ++lineX) {
        DrawDashedVLine(lineX, pane.y, row - 1);
        DrawDashedVLine(lineX, row, bottom);
    }

    tCursorReadout r;
    // The lines stand even without a read-out, and slot 5 is still untouched here, so nothing
    // needs restoring.
    if (!CursorReadoutOf(pane, cursorX, &r)) return;
    const i32 m = LayoutMetrics().margin;
    const tRect& b = r.box;
    s.SetSchemeColor(5, kColorInk);
    s.DrawBox(b.left, b.top, b.right, b.bottom, kFillStyle);
    s.DrawBox(b.left + m, b.top + m, b.right - m, b.bottom - m, kReadoutFrameStyle);
    s.SetFont(kCursorFont);
    s.SetSchemeColor(kSlotText, kColorHighlightText);
    const i32 textY = b.bottom - 2 * m;
    s.DrawText(b.left + 2 * m, textY, kTextSizeBottom, 0, r.label);
    s.DrawText(b.left + 3 * m + r.labelW, textY, kTextSizeBottom, 0, r.number);
    s.DrawText(b.left + 4 * m + r.labelW + r.numberW, textY, kTextSizeBottom, 0, r.unit);
    s.SetSchemeColor(5, kColorWindowBack);
}

void tWndSonarSonar::DrawCursorRow(const tChartPane& pane, i32 cursorX) {
    tGraphicStream& s = *Stream();
    tString text;
    const tRect box = CursorRowBox(pane, &text);
    const i32 row = y + PaneCursorRow(pane);

    s.SetSchemeColor(0, kColorCursorLine);
    s.SetSchemeColor(17, kColorCursorGap);
    s.SetDashPattern(kDashPattern, kDashLength);
    // The second line lies above the first, except on the top two rows, where it goes below to
    // stay inside the window.
    const i32 second = row - y <= 1 ? row + 1 : row - 1;
    for (i32 lineY : {row, second}) {
        DrawDashedHLine(pane.x, cursorX - 1, lineY);
        // Empty when the box reaches left of the cursor; the box is painted afterwards and covers
        // any line beneath it.
        DrawDashedHLine(cursorX, box.left - 1, lineY);
    }

    s.SetSchemeColor(5, kColorInk);
    s.DrawBox(box.left, box.top, box.right, box.bottom, kFillStyle);
    s.DrawBox(box.left + 3, box.top + 3, box.right - 3, box.bottom - 3, kReadoutFrameStyle);
    s.SetFont(kCursorFont);
    s.SetSchemeColor(kSlotText, kColorHighlightText);
    s.DrawText(box.left + 7, box.top + 7, kTextRaise, 0, text);
    s.SetSchemeColor(5, kColorWindowBack);
}

// What the pane keeps readable over its labels: the status label, the data boxes over it,
// and on a stopped chart the history bar and the cursor's read-outs (all drawn after the
// labels, or over them).
void tWndSonarSonar::KeepPaneReadable(const tChartPane& pane, const tPaneGeometry& g, tLabelKeepOut& keepOut) {
    KeepOutStatusLabel(keepOut);
    if (pane.overlays) KeepOutShownOverlays(overlayView_.Items(), keepOut, tLabelKeepOut::kCapacity / 2);
    if (!view_.cursorMode || g.chartWidth <= 0) return;
    if (record7_.sonarOn) keepOut.Add(HistoryBarBox(pane, g.chartWidth));
    if (flags_.f[kFlagZoomOff]) return;
    const i32 cursorX = PaneCursorX(pane, g.chartWidth);
    tCursorReadout r;
    // The same cursor column and box functions serve the drawing, so a change to either moves the
    // reserved area along with the painted one.
    if (CursorReadoutOf(pane, cursorX, &r)) keepOut.Add(r.box);
    tString text;
    keepOut.Add(CursorRowBox(pane, &text));
}
