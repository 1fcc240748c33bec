// tSelectableControl: a control that takes the window's focus (buttons, check boxes,
// radio buttons and every enterable control). Slots 10-13 of the window protocol:
//   10 Press, 11 DrawToolTip, 12 SetToolTipText, 13 SetFocus.
#pragma once

#include "controls/base/control.h"

class tSelectableControl : public tControl {
public:
    // 0: releases the tool tip, then the base's members.
    ~tSelectableControl() override = default;

    // 10: the window's Enter, both halves (down 1, then 0); nothing in the base.
    virtual void Press(u8 down);
    // 11: the tool tip beside the control's rectangle in font 7. False when the rectangle
    // is not on the 480 x 480 screen (or no box could be drawn); true for an empty tip.
    virtual bool DrawToolTip();
    // 12
    virtual void SetToolTipText(const tString& tip);
    // 13: stores `focused` and returns the argument.
    virtual u8 SetFocus(u8 on);

    // Selectable controls with the same group >= 0 are pressed together (radio buttons).
    i16 group = -1;
    tString toolTip;
    u8 focused = 0;

protected:
    tSelectableControl(tPoint16 topLeft, tSize16 size, tGraphicStream& stream);

    // The tip anchored from (x0, y0) to (x1, y1) in font 7.
    bool DrawToolTipAnchored(i32 x0, i32 y0, i32 x1, i32 y1);
};
