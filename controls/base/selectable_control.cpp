/*
 * Gives a control its focus flag and tool tip; the selectable flag set on construction is what
 * AsSelectable tests before its cast.
 */
#include "controls/base/selectable_control.h"

#include "graphics/tooltips/tool_tip.h"

tSelectableControl::tSelectableControl(tPoint16 topLeft, tSize16 size, tGraphicStream& s)
    : tControl(topLeft, size, s) {
    selectable = 1;
}

void tSelectableControl::Press(u8) {}

bool tSelectableControl::DrawToolTip() { return DrawToolTipAnchored(left, top, right, bottom); }

void tSelectableControl::SetToolTipText(const tString& tip) { toolTip = tip; }

u8 tSelectableControl::SetFocus(u8 on) {
    focused = on;
    return on;
}

bool tSelectableControl::DrawToolTipAnchored(i32 x0, i32 y0, i32 x1, i32 y1) {
    if (!stream) return false;
    // An anchor edge beyond the i16 range is not on the screen either.
    const i16 l = ClampToI16(x0), t = ClampToI16(y0), r = ClampToI16(x1), b = ClampToI16(y1);
    // A clamped value that differs from its source did not fit: 40000 becomes 32767, so no tip is
    // drawn.
    if (l != x0 || t != y0 || r != x1 || b != y1) return false;
    return ::DrawToolTip(*stream, toolTip, PackPair(l, r), PackPair(t, b), 7);
}
