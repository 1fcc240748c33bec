// Where the open list of a drop-down goes: below the box when five rows (or the whole
// list, when shorter) fit there, else above it when they fit there, else on the larger
// side, cut at the screen's edge. It is right-aligned with the box unless that would pass
// the screen's left edge.
#include "controls/drop_down/drop_down_box.h"

namespace {

// Rows an open list shows at most.
constexpr i64 kOpenRows = 5;
// The frame around the rows and the thickness of a scroll bar.
constexpr i64 kListFrame = 4;
constexpr i64 kBar = kScrollBarThickness;

} // namespace

void tDropDownBox::PlaceOpenList() {
    const i64 valueLeft = ValueLeft();
    i64 listWidth = i64(right) - valueLeft + 1;
    if (listWidth < list.widest) listWidth = list.widest;
    if (listWidth < 1) listWidth = 1;

    // The x position: right-aligned with the box while that stays right of the screen's
    // left edge.
    i64 x = i64(right) - listWidth + 1;
    if (x <= 0) x = i64(left) + listWidth >= kDropScreenWidth - 1 ? 0 : valueLeft;
    if (x < 0) x = 0;

    // At most five rows; the whole list when shorter, with room for a horizontal bar when
    // the list will show one (it scrolls sideways when it reaches the screen's right edge
    // or when its rows, beside a vertical bar, are wider than it).
    const i64 rows = list.GetItemCount();
    const bool vBar = rows > kOpenRows;
    const bool hBar = list.hScrollAllowed &&
                      (x + listWidth - 1 >= kDropScreenWidth || listWidth - (vBar ? kBar : 0) < list.widest);
    const i64 full = i64(list.rowHeight) * rows + kListFrame + (hBar ? kBar : 0);
    const i64 fiveRows = i64(list.rowHeight) * kOpenRows + kListFrame;
    const i64 wanted = full < fiveRows ? full : fiveRows;

    const i64 spaceBelow = kDropScreenHeight - i64(bottom);
    const i64 spaceAbove = i64(top) - 1;
    i64 y = bottom;
    i64 h = wanted;
    if (spaceBelow - 1 > wanted) {
        // below, overlapping the box's bottom row
    } else if (spaceAbove > wanted) {
        // above, ending where a list filling the space above ends
        y = spaceAbove - wanted;
    } else if (spaceAbove >= spaceBelow - 1) {
        y = 0;
        h = spaceAbove;
    } else {
        h = spaceBelow - 1;
    }
    if (h < 1) h = 1;

    list.SetRect({ClampToI16(x), ClampToI16(y)}, {ClampToI16(x + listWidth - 1), ClampToI16(y + h - 1)});
    list.Layout();
}
