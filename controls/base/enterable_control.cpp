/*
 * Default behaviour of controls with an edit mode: the arrow handlers hand their argument back, so
 * a press (1) counts as refused, and edit mode is a bare flag.
 */
#include "controls/base/enterable_control.h"

tEnterableControl::tEnterableControl(tPoint16 topLeft, tSize16 size, tGraphicStream& s)
    : tSelectableControl(topLeft, size, s) {
    enterable = 1;
}

u8 tEnterableControl::OnDownKey(u8 down) { return down; }
u8 tEnterableControl::OnUpKey(u8 down) { return down; }
u8 tEnterableControl::OnLeftKey(u8 down) { return down; }
u8 tEnterableControl::OnRightKey(u8 down) { return down; }

u8 tEnterableControl::SetEditMode(u8 on) {
    editMode = on;
    return on;
}

void tEnterableControl::CancelEdit() { editMode = 0; }

bool tEnterableControl::IsSubmenu() const { return false; }

bool tEnterableControl::SetCaptionWidth(i32 percent) {
    captionShare = percent;
    hasCaptionShare = percent != 0;
    return hasCaptionShare;
}

i32 tEnterableControl::ValueLeft() const {
    if (!hasCaptionShare) return left;
    // Multiplied in 64 bits and clamped to i32. Left 10, width 200 and a share of 40 give 10 + 80
    // = 90.
    const i64 x = left + i64(width) * captionShare / 100;
    return x < INT32_MIN ? INT32_MIN : x > INT32_MAX ? INT32_MAX : i32(x);
}
