#include "controls/tree_view/tree_view.h"
#include "controls/list_common/row_steps.h"

#include "kernel/interrupt.h"

namespace {

constexpr i32 kBar = kScrollBarThickness;
constexpr i32 kInset = 2;
// Indentation per level, and where a row's text starts behind its sign or tick box.
constexpr i32 kIndent = 30;
constexpr i32 kTextAfterSign = 4;
constexpr i32 kTextAfterBox = 30;
// Sideways step of Left and Right, in pixels.
constexpr i32 kSidewaysStep = 20;
// Key events that move one row before the steps grow, and the largest step.
constexpr u16 kSingleSteps = 5;
constexpr i16 kMaxStep = 5;
constexpr i32 kRowsPerPreemption = 4096;


} // namespace

i32 tTreeView::ListTop() const { return top + (hasCaption ? textHeight + 4 : 0); }

// The height inside the frame below the caption.
static i32 ListHeight(const tTreeView& t) { return i32(t.height) - 4 - (t.hasCaption ? t.textHeight + 4 : 0); }

i32 tTreeView::RowsOnScreen() const {
    const i32 h = ListHeight(*this) - (hScrollBar.enabled ? kBar : 0);
    return h <= 0 ? 0 : h / rowHeight;
}

tTreeNode* tTreeView::NodeAtRow(i32 row) const {
    if (row < 0) return nullptr;
    tTreeNode* n = FirstRoot();
    for (i32 r = 0; n && r < row; ++r) {
        n = NextVisibleNode(n);
        if ((r & (kRowsPerPreemption - 1)) == kRowsPerPreemption - 1) PreemptionPoint();
    }
    return n;
}

i32 tTreeView::RowOf(const tTreeNode* node) const {
    i32 r = 0;
    for (const tTreeNode* n = FirstRoot(); n; n = NextVisibleNode(n), ++r) {
        if (n == node) return r;
        if ((r & (kRowsPerPreemption - 1)) == kRowsPerPreemption - 1) PreemptionPoint();
    }
    return -1;
}

i32 tTreeView::CountRows() const {
    i32 r = 0;
    for (const tTreeNode* n = FirstRoot(); n; n = NextVisibleNode(n)) {
        ++r;
        if ((r & (kRowsPerPreemption - 1)) == 0) PreemptionPoint();
    }
    return r;
}

void tTreeView::Recount() {
    // One walk of the rows, keeping the depth, for the count and the widest row.
    i32 rows = 0;
    i64 widest = 0;
    i32 depth = 1;
    const i32 unit = flat ? 0 : kIndent;
    for (const tTreeNode* n = FirstRoot(); n;) {
        ++rows;
        const i32 textStart = n->HasChildren() ? (flat ? kTextAfterBox : depth * kIndent + kTextAfterSign)
                                               : depth * unit + kTextAfterBox;
        const i64 extent = i64(textStart) + n->textWidth + 4;
        if (extent > widest) widest = extent;
        if ((rows & (kRowsPerPreemption - 1)) == 0) PreemptionPoint();
        if (n->expanded && n->HasChildren()) {
            n = n->FirstChild();
            ++depth;
            continue;
        }
        while (n && !n->Next()) {
            n = n->parent;
            --depth;
        }
        if (n) n = n->Next();
    }
    visibleRows = u16(rows > 65535 ? 65535 : rows);
    contentWidth = ClampToI16(widest);
    Layout();
}

bool tTreeView::VerticalBarNeeded(bool hBarShown) const {
    if (!vScrollAllowed) return false;
    return ListHeight(*this) - (hBarShown ? kBar : 0) < i64(visibleRows) * rowHeight;
}

bool tTreeView::HorizontalBarNeeded(bool vBarShown) const {
    if (!hScrollAllowed) return false;
    return i32(width) - 4 - (vBarShown ? kBar : 0) < contentWidth;
}

void tTreeView::KeepViewInRange() {
    const i32 n = visibleRows;
    if (n == 0) {
        selectedRow = topRow = 0;
        return;
    }
    if (selectedRow > n - 1) selectedRow = u16(n - 1);
    const i32 v = RowsOnScreen();
    if (v >= n) topRow = 0;
    else if (wrap) topRow = u16(topRow % n);
    else if (topRow > n - v) topRow = u16(n - v);
}

void tTreeView::Layout() {
    bool v = VerticalBarNeeded(false);
    const bool h = HorizontalBarNeeded(v);
    v = VerticalBarNeeded(h);
    hScrollBar.enabled = h ? 1 : 0;
    if (vScrollAllowed) vScrollBar.enabled = v ? 1 : 0;
    KeepViewInRange();

    const i32 viewWidth = i32(width) - 4 - (vScrollBar.enabled ? kBar : 0);
    i32 maxScroll = contentWidth - viewWidth;
    if (!h || maxScroll < 0) maxScroll = 0;
    if (hScroll > maxScroll) hScroll = i16(maxScroll);
    if (hScroll < 0) hScroll = 0;

    if (h) {
        const i32 barRight = right - kInset - (vScrollBar.enabled ? kBar : 0);
        hScrollBar.SetRect({i16(left + kInset), ClampToI16(i32(bottom) - kInset - kBar + 1)},
                           {ClampToI16(barRight), i16(bottom - kInset)});
        hScrollBar.SetRange(0, contentWidth);
        hScrollBar.SetVisible(hScroll, hScroll + hScrollBar.width);
    }
    if (vScrollBar.enabled) {
        const i32 visibleHeight = ListHeight(*this) - (h ? kBar : 0);
        const i32 barTop = ListTop() + kInset;
        vScrollBar.SetMinThumb(rowHeight);
        vScrollBar.SetRect({ClampToI16(i32(right) - kInset - kBar + 1), ClampToI16(barTop)},
                           {i16(right - kInset), ClampToI16(barTop + visibleHeight - 1)});
        const i64 first = i64(topRow) * rowHeight;
        vScrollBar.SetRange(0, i32(i64(visibleRows) * rowHeight));
        vScrollBar.SetVisible(i32(first), i32(first + visibleHeight));
    }
}

// Selecting a row, with v the whole rows on screen (at least 1) and n the rows:
//   - all rows on screen: topRow 0;
//   - centred: the row in the middle; without wrap the first and last pages stay full;
//   - following, without wrap: a row above the first one shown becomes the second row
//     shown (one row stays visible above it; the first row becomes topRow), a row at or
//     below the last one shown becomes the last; the view stays inside the rows;
//   - following, with wrap (the rows form a ring, row 0 shown after the last): a row
//     reaching the first row shown scrolls one row up, a row reaching the last one shown
//     one row down, so that one row stays visible on that side; a row off screen comes
//     in from the nearer side, one row in from the edge.
// With fewer than 3 rows on screen no row is kept visible beside the selection.
void tTreeView::SelectRow(i32 row, u8 centre) {
    const i32 n = visibleRows;
    if (n == 0) {
        selectedRow = topRow = 0;
        Layout();
        return;
    }
    row = row < 0 ? 0 : row > n - 1 ? n - 1 : row;
    i32 v = RowsOnScreen();
    if (v < 1) v = 1;
    const i32 margin = v >= 3 ? 1 : 0;
    i64 t = topRow;
    if (v >= n) {
        t = 0;
    } else if (centre) {
        if (wrap) t = Modulo(i64(row) - v / 2, n);
        else if (row < v / 2) t = 0;
        else if (row > n - (v + 1) / 2) t = n - v;
        else t = row - v / 2;
    } else if (!wrap) {
        if (row < t) t = row - margin;
        else if (row >= t + v - 1) t = row - v + 1;
        if (t > n - v) t = n - v;
        if (t < 0) t = 0;
    } else {
        const i32 below = Modulo(i64(row) - t, n);
        if (below < v) {
            if (margin && below == 0) t = Modulo(i64(row) - 1, n);
            else if (margin && below == v - 1) t = Modulo(i64(row) - v + 2, n);
        } else {
            const i32 up = n - below;
            const i32 down = below - (v - 1);
            t = up <= down ? Modulo(i64(row) - margin, n) : Modulo(i64(row) - v + 1 + margin, n);
        }
    }
    topRow = u16(t);
    selectedRow = u16(row);
    Layout();
}

bool tTreeView::SelectionOnScreen() const {
    const i32 n = visibleRows;
    if (n == 0) return true;
    i32 v = RowsOnScreen();
    if (v < 1) v = 1;
    if (v >= n) return topRow == 0;
    if (wrap) return Modulo(i64(selectedRow) - topRow, n) < v;
    return selectedRow >= topRow && selectedRow < topRow + v;
}

void tTreeView::ShowSelection() {
    if (!SelectionOnScreen()) SelectRow(selectedRow, 0);
}

bool tTreeView::SelectNode(i32 id, u8 centre) {
    tTreeNode* node = FindNode(id);
    if (!node) return false;
    for (tTreeNode* p = node->parent; p; p = p->parent) p->expanded = 1;
    Recount();
    SelectRow(RowOf(node), centre);
    return true;
}

void tTreeView::SetTopRow(u16 row) {
    topRow = row;
    Layout();
}

u8 tTreeView::SetEditMode(u8 on) {
    editMode = on;
    savedRow = selectedRow;
    return on;
}

void tTreeView::CancelEdit() {
    editMode = 0;
    SelectRow(savedRow, 1);
}

// One held-key step of Down (direction 1) or Up (-1): single rows for the first events,
// then ever larger steps up to five rows.
u8 tTreeView::StepRows(u16& repeat, i32 direction) {
    if (repeat < kSingleSteps) ++repeat;
    else if (step < kMaxStep) ++step;
    const i32 n = visibleRows;
    if (n == 0) return 1;
    u8 refused = 0;
    SelectRow(StepAmongRows(selectedRow, i64(step) * direction, n, wrap, refused), 0);
    return refused;
}

u8 tTreeView::OnDownKey(u8 down) {
    if (!down) {
        repeatDown = 0;
        step = 1;
        return 0;
    }
    return StepRows(repeatDown, 1);
}

u8 tTreeView::OnUpKey(u8 down) {
    if (!down) {
        repeatUp = 0;
        step = 1;
        return 0;
    }
    return StepRows(repeatUp, -1);
}

// Left (-1) or Right (1) with the horizontal bar shown; false when nothing moved.
bool tTreeView::ScrollSideways(i32 direction) {
    if (!hScrollBar.enabled) return false;
    const i32 before = hScroll;
    if (direction < 0) {
        hScroll = hScroll <= kSidewaysStep ? i16(0) : i16(hScroll - kSidewaysStep);
    } else {
        const i32 viewWidth = i32(width) - 4 - (vScrollBar.enabled ? kBar : 0);
        if (hScroll + viewWidth + kSidewaysStep < contentWidth) hScroll = i16(hScroll + kSidewaysStep);
        else if (hScroll < contentWidth - viewWidth) hScroll = i16(contentWidth - viewWidth);
    }
    Layout();
    return hScroll != before;
}

u8 tTreeView::OnRightKey(u8 down) {
    if (!down) return 0;
    tTreeNode* node = SelectedNode();
    bool took = false;
    if (node && node->HasChildren()) {
        node->expanded = 1;
        Recount();
        ShowSelection();
        took = true;
    }
    if (ScrollSideways(1)) took = true;
    ShowSelection();
    return took ? 0 : 1;
}

u8 tTreeView::OnLeftKey(u8 down) {
    if (!down) return 0;
    tTreeNode* node = SelectedNode();
    bool took = false;
    if (node && node->HasChildren() && node->expanded) {
        node->expanded = 0;
        Recount();
        ShowSelection();
        took = true;
    } else if (node && node->parent) {
        tTreeNode* parent = node->parent;
        parent->expanded = 0;
        Recount();
        const i32 r = RowOf(parent);
        if (r >= 0) {
            selectedRow = u16(r);
            if (r < topRow) topRow = u16(r);
            Layout();
            ShowSelection();
        }
        took = true;
    }
    if (ScrollSideways(-1)) took = true;
    ShowSelection();
    return took ? 0 : 1;
}
