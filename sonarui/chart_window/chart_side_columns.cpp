// The side columns at a pane's right edge: the depth alarm zone's band and the zoom bar
// with the 2X and 4X windows, and the separator left of them.
#include "graphics/colors/color_ids.h"
#include "graphics/stream/graphic_stream.h"
#include "graphics/text/text_flags.h"
#include "lib/text/text_table.h"
#include "sonarui/chart_window/chart_text.h"
#include "sonarui/chart_window/sonar_chart_window.h"
#include "windows/window/label_keep_out.h"

#include <algorithm>
#include <utility>

namespace {

constexpr i32 kFillStyle = 0;
constexpr i32 kBandStyle = 16;
constexpr i32 kInnerWindowStyle = 22;
// The band's letters stand this far below its top (or above it, outside).
constexpr i32 kLettersBelowTop = 6;
constexpr i32 kLettersAboveTop = 3;
constexpr i32 kLetterGap = 2;

// Draws the characters of `text` one under the other, centred on x, the first one's top
// at `top`.
void DrawLettersDown(tGraphicStream& s, i32 x, i32 top, i32 pitch, const tString& text, u32 flags) {
    for (i32 i = 0; i < text.Length(); ++i) s.DrawText(x, top + i * pitch, flags, 0, text.Mid(i, i));
}

} // namespace

void tWndSonarSonar::DrawAlarmZone(const tChartPane& pane, const tColumnSpan& column) {
    tGraphicStream& s = *Stream();
    s.SetClipRect(tRect{x, y + 1, Right(), Bottom() - 1});
    const i32 pitch = ChartFontHeight(kSideColumnFont) + kLetterGap;
    s.SetSchemeColor(5, kColorWindowBack);
    s.DrawBox(column.left, pane.y, column.right, pane.y + pane.h - 1, kFillStyle);
    if (RangeDrawable()) {
        const tShownRange range = LevelRange(pane.level);
        const i32 rows = chartRows_;
        const i32 r1 = std::max<i32>(y - 1 + DepthRow(range, zoneUpper_, rows), y);
        const i32 r2 = std::min<i32>(r1 + DepthRow({0, range.span}, zoneLower_ - zoneUpper_, rows), Bottom());
        if (r2 - r1 > 2) {
            s.SetSchemeColor(5, kColorSonarAlarmBand);
            s.DrawBox(column.left, r1, column.right, r2, kBandStyle);
            const tString word = TextString(language, kTextSonarAlarm);
            const i32 height = word.Length() * pitch;
            const i32 mid = (column.left + column.right) / 2;
            s.SetFont(kSideColumnFont);
            s.SetSchemeColor(kSlotHighlight, kColorHighlightText);
            s.SetSchemeColor(kSlotTextHalo, kColorSonarAlarmBand);
            if (r1 + kLettersBelowTop + height <= r2) {
                DrawLettersDown(s, mid, r1 + kLettersBelowTop, pitch, word, kTextCentre | kTextHighlight);
            } else {
                // Outside the band: above it, or below it where above would pass the top.
                i32 top = r1 - kLettersAboveTop - height;
                if (top < pane.y) top = r2 + kLettersBelowTop;
                DrawLettersDown(s, mid, top, pitch, word, kTextCentre | kTextHighlight | kTextHalo);
            }
        }
    }
    s.SetSchemeColor(5, kColorWindowBack);
    s.SetClipRect(tRect{x, y, Right(), Bottom()});
}

void tWndSonarSonar::DrawZoomBar(const tChartPane& pane, const tColumnSpan& column) {
    tGraphicStream& s = *Stream();
    s.SaveState();
    s.SetClipRect(tRect{x, y + 1, Right(), Bottom() - 1});
    s.SetSchemeColor(kSlotText, kColorText);
    s.SetSchemeColor(5, kColorWindowBack);
    s.DrawBox(column.left, pane.y, column.right, pane.y + pane.h - 1, kFillStyle);
    s.SetFont(kSideColumnFont);
    s.SetSchemeColor(kSlotHighlight, kColorHighlightText);
    const i32 pitch = ChartFontHeight(kSideColumnFont) + kLetterGap;
    // Level k's window as a part of the whole range, on the pane's rows.
    auto windowRows = [&](i32 level) {
        const f64 axis = f64(kSonarReferenceRows << level);
        auto rowOf = [&](f64 axisRow) { return pane.y + i32(axisRow / axis * chartRows_); };
        const i32 top = rowOf(view_.zoomOffset[level]);
        return std::pair<i32, i32>{top, rowOf(view_.zoomOffset[level] + kSonarReferenceRows) - 1};
    };
    const bool fourX = maxZoomLevel_ > 1;
    const tColumnSpan inner{column.left + 2, column.right - 2};
    // A window's two letters keep clear of the status label, and the 2X window's of the 4X
    // window drawn over it: they move down, and are left out when the column's foot stops
    // them.
    tLabelKeepOut keepOut;
    KeepOutStatusLabel(keepOut);
    tLabelKeepOut under4X = keepOut;
    if (fourX) {
        const auto [top4, bottom4] = windowRows(2);
        if (bottom4 > top4) under4X.Add(tRect{inner.left, top4, inner.right, bottom4});
    }
    auto drawWindow = [&](i32 level, tColumnSpan span, tColorId colour, i32 style, const char* label, u32 flags) {
        const tLabelKeepOut& clearOf = level == 1 ? under4X : keepOut;
        const auto [top, bottom] = windowRows(level);
        if (bottom <= top) return;
        s.SetSchemeColor(5, colour);
        s.DrawBox(span.left, top, span.right, bottom, style);
        const i32 natural = bottom - top + 1 >= 2 * pitch ? top + 1 : bottom - 2 * pitch;
        const i32 mid = (span.left + span.right) / 2;
        const u32 textFlags = kTextCentre | kTextRaise | flags;
        tRect ink = ChartTextInk(kSideColumnFont, tString(label), mid, natural, textFlags);
        const tRect second = ChartTextInk(kSideColumnFont, tString("X"), mid, natural + pitch, textFlags);
        ink.Extend(second.left, second.top);
        ink.Extend(second.right, second.bottom);
        const i32 before = ink.top;
        const tRect room{column.left, pane.y, column.right, pane.y + pane.h - 1};
        if (!MoveLabelClear(ink, clearOf, tLabelWay::kDown, room)) return;
        keepOut.Add(ink);
        const i32 textTop = natural + ink.top - before;
        s.DrawText(mid, textTop, textFlags, 0, tString(label));
        s.DrawText(mid, textTop + pitch, textFlags, 0, tString("X"));
    };
    // The 2X window's letters are light on its dark fill, the 4X window's dark on light.
    drawWindow(1, column, kColorSonarZoomBar, kBandStyle, "2", kTextHighlight);
    if (fourX) {
        s.SetSchemeColor(0, kColorInk);
        drawWindow(2, inner, kColorHighlightText, kInnerWindowStyle, "4", 0);
    }
    s.RestoreState();
    s.SetSchemeColor(5, kColorWindowBack);
    s.SetClipRect(tRect{x, y, Right(), Bottom()});
}

void tWndSonarSonar::DrawSideSeparator(const tChartPane& pane, i32 sx) {
    tGraphicStream& s = *Stream();
    const i32 bottom = pane.y + pane.h - 1;
    s.SetSchemeColor(0, kColorShade);
    s.DrawVLineRaw(sx, pane.y, bottom);
    s.DrawVLineRaw(pane.x + pane.w - 1, pane.y, bottom);
    s.SetSchemeColor(0, kColorWindowBack);
    s.DrawVLineRaw(sx - 1, pane.y, bottom);
    s.SetSchemeColor(0, kColorShade);
}
