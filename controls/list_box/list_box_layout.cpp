#include "controls/list_box/list_box.h"

namespace {

constexpr i32 kInset = 2;
constexpr i32 kBar = kScrollBarThickness;
// The vertical bar's shortest thumb.
constexpr i32 kListMinThumb = 25;

} // namespace

i32 tListBox::ListTop() const { return top + (captionOnTop ? textHeight + 4 : 0); }

void tListBox::UpdateColumns() {
    if (!gridMode) {
        columnsPerRow = 1;
        return;
    }
    const i32 c = (i32(right) - left - 4) / columnWidth;
    columnsPerRow = i16(c < 1 ? 1 : c > 32767 ? 32767 : c);
}

// The height the rows have: inside the frame, below a caption on top, above a shown
// horizontal bar.
static i32 AvailableHeight(const tListBox& list, bool hBarShown) {
    return i32(list.height) - 4 - (list.captionOnTop ? list.textHeight + 4 : 0) - (hBarShown ? kBar : 0);
}

i32 tListBox::VisibleRows(bool hBarShown) {
    UpdateColumns();
    const i32 available = AvailableHeight(*this, hBarShown);
    i64 rows = gridMode ? i64((rowHeight / 2 + available - 1) / rowHeight) * columnsPerRow : available / rowHeight;
    return rows < 1 ? 1 : rows > 32767 ? 32767 : i32(rows);
}

bool tListBox::VerticalBarNeeded(bool hBarShown) {
    if (!vScrollAllowed) return false;
    UpdateColumns();
    i64 available = AvailableHeight(*this, hBarShown);
    if (gridMode) available *= columnsPerRow;
    return available < i64(rowHeight) * itemCount;
}

bool tListBox::HorizontalBarNeeded(bool vBarShown) const {
    if (!hScrollAllowed) return false;
    if (right >= kScreenWidth) return true;
    return i32(width) - (vBarShown ? kBar : 0) < widest;
}

void tListBox::Layout() {
    layoutDirty = 0;
    bool v = VerticalBarNeeded(false);
    const bool h = HorizontalBarNeeded(v);
    v = VerticalBarNeeded(h);
    PlaceHorizontalBar(h, v);
    PlaceVerticalBar(v, h);
}

void tListBox::PlaceHorizontalBar(bool shown, bool vBarShown) {
    // A list reaching past the screen's right edge is cut there (and always scrolls).
    if (right >= kScreenWidth) {
        right = kScreenWidth - 1;
        UpdateSize();
    }
    if (!shown) {
        hScroll.enabled = 0;
        return;
    }
    const i32 barRight = right - kInset - (vBarShown ? kBar : 0);
    hScroll.SetRect({i16(left + kInset), i16(bottom - kInset - kBar + 1)}, {ClampToI16(barRight), i16(bottom - kInset)});
    hScroll.SetRange(0, widest);
    hScroll.SetVisible(hOffset, hOffset + hScroll.width);
    hScroll.enabled = 1;
}

void tListBox::PlaceVerticalBar(bool shown, bool hBarShown) {
    if (!vScrollAllowed) return;
    if (!shown) {
        vScroll.enabled = 0;
        return;
    }
    if (!vScroll.enabled) widest = ClampToI16(i32(widest) + kBar);
    const i32 barTop = ListTop() + kInset;
    const i32 barBottom = bottom - kInset - (hBarShown ? kBar : 0);
    vScroll.SetMinThumb(kListMinThumb);
    vScroll.SetRect({i16(right - kInset - kBar + 1), ClampToI16(barTop)}, {i16(right - kInset), ClampToI16(barBottom)});
    const i32 cpr = columnsPerRow < 1 ? 1 : columnsPerRow;
    const i64 content = i64(itemCount / cpr) * rowHeight;
    const i64 first = i64(pixelBase) + i64(topItem / cpr) * rowHeight;
    vScroll.SetRange(0, i32(content));
    vScroll.SetVisible(i32(first), i32(first + vScroll.height));
    vScroll.enabled = 1;
}
