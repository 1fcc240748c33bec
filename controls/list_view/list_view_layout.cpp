/*
 * Turns the control's size, its fonts' heights and its content into the rows' area and the two
 * scroll bars. Layout decides which bars are needed, then places them around KeepInList, which
 * corrects topRow. VisibleRows and RowsArea read the bars' enabled flags, so their answers follow
 * the last Layout.
 */
#include "controls/list_view/list_view.h"

namespace {

constexpr i32 kInset = 2;
constexpr i32 kBar = kScrollBarThickness;

i32 ToI32(i64 v) { return v > 0x7FFFFFFF ? 0x7FFFFFFF : v < -0x7FFFFFFF ? -0x7FFFFFFF : i32(v); }

} // namespace

i32 tListView::ListTop() const { return top + (hasCaption ? textHeight + 4 : 0); }

// The rows' area height: inside the frame, below the caption and the header with its
// line, above a shown horizontal bar.
i32 tListView::RowsAreaHeight(bool hBarShown) const {
    // A height of 200 with textHeight 16, headerHeight 18 and no bar leaves 200 - 4 - 20 - 19 =
    // 157, or 7 whole rows of 20. A small control can give a negative height.
    return i32(height) - 2 * kInset - (hasCaption ? textHeight + 4 : 0) - (hasHeader ? headerHeight + 1 : 0) -
           (hBarShown ? kBar : 0);
}

i32 tListView::VisibleRows() const {
    if (rowHeight <= 0) return 0;
    const i32 h = RowsAreaHeight(hScrollBar.enabled);
    return h <= 0 ? 0 : h / rowHeight;
}

tRect16 tListView::RowsArea() const {
    tRect16 r;
    r.left = ClampToI16(left + kInset);
    r.top = ClampToI16(i64(ListTop()) + kInset + (hasHeader ? headerHeight + 1 : 0));
    r.right = ClampToI16(right - kInset - (vScrollBar.enabled ? kBar : 0));
    r.bottom = ClampToI16(bottom - kInset - (hScrollBar.enabled ? kBar : 0));
    return r;
}

bool tListView::VerticalBarNeeded(bool hBarShown) const {
    if (!vScrollAllowed) return false;
    return RowsAreaHeight(hBarShown) < i64(rowHeight) * rowCount;
}

bool tListView::HorizontalBarNeeded(bool vBarShown) const {
    if (!hScrollAllowed) return false;
    return i32(width) - 2 * kInset - (vBarShown ? kBar : 0) < contentWidth;
}

void tListView::Layout() {
    // Each bar takes room from the other. The second vertical test can only add that bar, and only
    // when the horizontal one is shown, which the narrower width then still needs; so no third
    // round is required.
    bool v = VerticalBarNeeded(false);
    const bool h = HorizontalBarNeeded(v);
    v = VerticalBarNeeded(h);
    PlaceHorizontalBar(h, v);
    // The visible rows are known now that the horizontal bar is placed.
    KeepInList();
    PlaceVerticalBar(v, h);
}

void tListView::PlaceHorizontalBar(bool shown, bool vBarShown) {
    if (!shown) {
        hScrollBar.enabled = 0;
        // Left and Right refuse to scroll without the bar, so a scroll left over here could not be
        // undone by keys.
        hScroll = 0;
        return;
    }
    const i32 shownWidth = i32(width) - 2 * kInset - (vBarShown ? kBar : 0);
    const i32 last = contentWidth - shownWidth;
    if (hScroll > last) hScroll = ClampToI16(last);
    if (hScroll < 0) hScroll = 0;
    hScrollBar.SetRect({ClampToI16(left + kInset), ClampToI16(bottom - kInset - kBar + 1)},
                       {ClampToI16(i64(left) + kInset + shownWidth - 1), ClampToI16(bottom - kInset)});
    hScrollBar.SetRange(0, contentWidth);
    hScrollBar.SetVisible(hScroll, hScroll + shownWidth);
    hScrollBar.enabled = 1;
}

void tListView::PlaceVerticalBar(bool shown, bool hBarShown) {
    if (!shown) {
        vScrollBar.enabled = 0;
        return;
    }
    const i64 barTop = i64(ListTop()) + kInset + (hasHeader ? headerHeight + 1 : 0);
    const i64 barBottom = i64(bottom) - kInset - (hBarShown ? kBar : 0);
    vScrollBar.SetRect({ClampToI16(right - kInset - kBar + 1), ClampToI16(barTop)},
                       {ClampToI16(right - kInset), ClampToI16(barBottom)});
    vScrollBar.SetMinThumb(rowHeight);
    // The bar counts in pixels: 50 rows of 20 give a range of 0 to 1000, and topRow 10 starts the
    // visible part at 200.
    vScrollBar.SetRange(0, ToI32(i64(rowHeight) * rowCount));
    const i64 first = i64(topRow) * rowHeight;
    vScrollBar.SetVisible(ToI32(first), ToI32(first + RowsAreaHeight(hBarShown)));
    vScrollBar.enabled = 1;
}
