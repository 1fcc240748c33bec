#include "controls/list_view/list_view.h"
#include "controls/list_common/row_steps.h"

namespace {

// Horizontal scroll step of Left and Right, in pixels.
constexpr i32 kHorizontalStep = 20;
// Key events that move one row before the steps grow, and the largest step.
constexpr u16 kSingleSteps = 5;
constexpr i32 kMaxStep = 5;


i32 Clamp(i64 v, i32 low, i32 high) { return v < low ? low : v > high ? high : i32(v); }

} // namespace

// Rows the selection logic works with: a list without room for a row still follows its
// selection as if one row showed.
static i32 WorkingRows(const tListView& list) {
    const i32 v = list.VisibleRows();
    return v < 1 ? 1 : v;
}

void tListView::KeepInList() {
    const i32 n = rowCount;
    if (n <= 0) {
        selectedRow = topRow = 0;
        return;
    }
    selectedRow = Clamp(selectedRow, 0, n - 1);
    const i32 v = WorkingRows(*this);
    if (v >= n) topRow = 0;
    else topRow = Clamp(topRow, 0, wrap ? n - 1 : n - v);
}

void tListView::SelectRow(i32 index, u8 centre) {
    const i32 n = rowCount;
    if (n <= 0) {
        selectedRow = topRow = 0;
        Layout();
        return;
    }
    index = Clamp(index, 0, n - 1);
    selectedRow = index;
    const i32 v = WorkingRows(*this);
    if (v >= n) {
        topRow = 0;
    } else if (wrap && centre) {
        topRow = Modulo(i64(index) - v / 2, n);
    } else if (wrap) {
        // The rows form a ring seen from topRow: d is the selection's place in it. A row
        // reached at the top or bottom edge of the view scrolls one row so that one more
        // row shows beyond it (when the view has room for that); a row outside the view
        // comes in by the shorter way round and stops one row inside the edge.
        const i32 d = Modulo(i64(index) - topRow, n);
        const i32 margin = v >= 3 ? 1 : 0;
        const i32 lowest = v - 1 - margin; // the lowest place kept without scrolling
        i64 top = topRow;
        if (d < margin) {
            top -= margin - d;
        } else if (d <= lowest) {
            // visible and clear of the edges
        } else if (d < v) {
            top += d - lowest;
        } else {
            const i32 down = d - lowest;
            const i32 up = n - d + margin;
            top = down <= up ? top + down : top - up;
        }
        topRow = Modulo(top, n);
    } else if (centre) {
        if (index < v / 2) topRow = 0;
        else if (index > n - (v + 1) / 2) topRow = n - v;
        else topRow = index - v / 2;
    } else {
        if (index < topRow) topRow = index;
        else if (index > topRow + v - 1) topRow = index - v + 1;
        topRow = Clamp(topRow, 0, n - v);
    }
    Layout();
}

void tListView::ScrollToRow(i32 index) {
    const i32 n = rowCount;
    if (n > 0) {
        index = Clamp(index, 0, n - 1);
        const i32 last = n - WorkingRows(*this);
        topRow = Clamp(index, 0, last < 0 ? 0 : last);
    }
    Layout();
}

// Without a visible selection the keys turn the view a page at a time: Down from the
// last visible row, Up from the first.
u8 tListView::PageRows(i32 direction) {
    const i32 n = rowCount;
    const i32 v = WorkingRows(*this);
    if (v >= n) return 1;
    if (wrap) {
        topRow = Modulo(i64(topRow) + i64(direction) * v, n);
    } else {
        if (direction > 0 ? topRow >= n - v : topRow <= 0) return 1;
        topRow = Clamp(i64(topRow) + i64(direction) * v, 0, n - v);
    }
    selectedRow = direction > 0 ? Modulo(i64(topRow) + v - 1, n) : topRow;
    Layout();
    return 0;
}

// One key event of a held Down (direction 1) or Up (-1): single rows for the first events,
// then steps growing by one row per event up to five.
u8 tListView::StepRows(u16& repeat, i32 direction) {
    if (rowCount <= 0) return 1;
    if (!accelerate || repeat < kSingleSteps) {
        if (repeat < kSingleSteps) ++repeat;
        step = 1;
    } else if (step < kMaxStep) {
        ++step;
    }
    if (!showSelection) return PageRows(direction);
    const i32 n = rowCount;
    const bool atEnd = direction > 0 ? selectedRow >= n - 1 : selectedRow <= 0;
    if (atEnd && !wrap) {
        // Refused, but a selection scrolled out of view comes back into it.
        SelectRow(selectedRow, 0);
        return 1;
    }
    u8 refused = 0;
    SelectRow(StepAmongRows(selectedRow, i64(step) * direction, n, wrap, refused), 0);
    return 0;
}

u8 tListView::OnDownKey(u8 down) {
    if (!down) {
        repeatDown = 0;
        step = 1;
        return 0;
    }
    return StepRows(repeatDown, 1);
}

u8 tListView::OnUpKey(u8 down) {
    if (!down) {
        repeatUp = 0;
        step = 1;
        return 0;
    }
    return StepRows(repeatUp, -1);
}

u8 tListView::OnLeftKey(u8 down) {
    if (!down) return 0;
    if (!hScrollBar.enabled || hScroll <= 0) return 1;
    hScroll = hScroll > kHorizontalStep ? i16(hScroll - kHorizontalStep) : i16(0);
    Layout();
    return 0;
}

u8 tListView::OnRightKey(u8 down) {
    if (!down) return 0;
    if (!hScrollBar.enabled) return 1;
    const i32 shown = hScrollBar.width;
    const i32 last = contentWidth - shown;
    if (hScroll + shown + kHorizontalStep < contentWidth) hScroll = ClampToI16(hScroll + kHorizontalStep);
    else if (hScroll < last) hScroll = ClampToI16(last);
    else return 1;
    Layout();
    return 0;
}
