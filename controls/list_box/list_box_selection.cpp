#include "controls/list_box/list_box.h"
#include "controls/list_common/row_steps.h"

namespace {

// Horizontal scroll step of Left and Right, in pixels.
constexpr i32 kHorizontalStep = 20;
// Key events that move one step before the steps grow, and the largest step factor.
constexpr u16 kSingleSteps = 5;
constexpr u16 kMaxStepMultiplier = 5;


} // namespace

// topItem into the list: in grid mode on a row start (down when moving up, up otherwise),
// at most the last item, and no further down than a full last page.
void tListBox::ClampTopItem(i32 top, bool movingUp, i32 visible) {
    const i32 cpr = columnsPerRow < 1 ? 1 : columnsPerRow;
    if (gridMode && top % cpr != 0) top = movingUp ? top - top % cpr : top + cpr - top % cpr;
    if (top > itemCount - 1) top = itemCount - 1;
    if (top + visible > itemCount) {
        top = itemCount - visible;
        if (top < 0) top = 0;
        if (gridMode && top % cpr != 0) top += cpr - top % cpr;
    }
    if (top < 0) top = 0;
    topItem = i16(top);
}

void tListBox::SetSelection(i32 index, u8 centring) {
    const i32 n = itemCount;
    index = n == 0 ? 0 : index < 0 ? 0 : index >= n ? n - 1 : index;
    // How many rows show depends on the horizontal bar: know it first.
    if (layoutDirty) Layout();
    layoutDirty = 1;
    const i32 v = VisibleRows(hScroll.enabled);
    if (v >= n) {
        selection = i16(index);
        topItem = 0;
        return;
    }
    const i32 top = topItem;
    // A wrapping list of rows shows them round: after the last item the first follows.
    // Moved without centring it scrolls the fewest rows, either way round, that bring the
    // selection into view, and keeps topItem anywhere in the list.
    if (wrap && !centring && !gridMode) {
        const i32 below = Modulo(i64(index) - top, n);
        if (below >= v) {
            const i32 down = below - (v - 1);
            const i32 up = n - below;
            topItem = i16(Modulo(down <= up ? i64(top) + down : i64(top) - up, n));
        }
        selection = i16(index);
        return;
    }
    i32 delta = 0;
    if (centring) {
        if (index < v / 2) delta = -top;
        else if (index > n - (v + 1) / 2) delta = n - top - v;
        else delta = index - v / 2 - top;
    } else if (index < top) {
        delta = index - top;
    } else if (index < top + v - 1) {
        delta = 0;
    } else {
        delta = index - (top + v - 1);
    }
    const i32 cpr = columnsPerRow < 1 ? 1 : columnsPerRow;
    if (delta > 0 && delta % cpr != 0) delta += cpr - delta % cpr;
    selection = i16(index);
    ClampTopItem(top + delta, delta < 0, v);
}

void tListBox::ScrollToPixel(i32 p) {
    pixelOffset = p;
    const i32 cpr = columnsPerRow < 1 ? 1 : columnsPerRow;
    ClampTopItem(i32(i64(cpr) * (p / rowHeight)), false, VisibleRows(hScroll.enabled));
    layoutDirty = 1;
}

// One held-key step of Down (direction 1) or Up (-1): single items for the first events,
// then ever larger steps up to five rows.
u8 tListBox::StepSelection(u16& repeat, i32 direction) {
    if (repeat < kSingleSteps) ++repeat;
    else if (stepMultiplier < kMaxStepMultiplier) ++stepMultiplier;
    if (itemCount == 0) return 1;
    const i64 step = i64(columnsPerRow < 1 ? 1 : columnsPerRow) * stepMultiplier * direction;
    u8 refused = 0;
    SetSelection(StepAmongRows(selection, step, itemCount, wrap, refused), 0);
    return refused;
}

u8 tListBox::OnDownKey(u8 down) {
    if (!down) {
        downRepeat = 0;
        stepMultiplier = 1;
        return 0;
    }
    return StepSelection(downRepeat, 1);
}

u8 tListBox::OnUpKey(u8 down) {
    if (!down) {
        upRepeat = 0;
        stepMultiplier = 1;
        return 0;
    }
    return StepSelection(upRepeat, -1);
}

u8 tListBox::OnLeftKey(u8 down) {
    if (!down) return 0;
    if (hScroll.enabled) {
        if (hOffset <= 0) return 1;
        hOffset = hOffset <= kHorizontalStep ? i16(0) : i16(hOffset - kHorizontalStep);
        PlaceHorizontalBar(true, vScroll.enabled);
        return 0;
    }
    if (!gridMode) return 1;
    // Refused at the first cell, which is still scrolled into view.
    const u8 refused = selection <= 0;
    SetSelection(refused ? selection : selection - 1, 0);
    return refused;
}

u8 tListBox::OnRightKey(u8 down) {
    if (!down) return 0;
    if (hScroll.enabled) {
        const i32 barWidth = hScroll.width;
        i32 next = hOffset + barWidth + kHorizontalStep < widest ? hOffset + kHorizontalStep : widest - barWidth;
        // Content narrower than the bar leaves nothing to scroll.
        if (next < 0) next = 0;
        if (next <= hOffset) return 1;
        hOffset = ClampToI16(next);
        PlaceHorizontalBar(true, vScroll.enabled);
        return 0;
    }
    if (!gridMode) return 1;
    const u8 refused = selection >= itemCount - 1;
    SetSelection(refused ? selection : selection + 1, 0);
    return refused;
}
