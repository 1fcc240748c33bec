// tRadioButton (type 6): an indicator image with its caption right of it. Radio buttons
// of one set share a group; Enter presses the whole group, and on the key-up half each
// copies its focus into `selected`, so only the focused one stays selected.
#pragma once

#include "controls/base/selectable_control.h"

class tRadioButton : public tSelectableControl {
public:
    tRadioButton(tPoint16 topLeft, tSize16 size, tGraphicStream& stream);

    u32 GetTypeId() const override { return kControlRadioButton; }
    // Focused: a filled box behind the caption, cut at the control's right and bottom
    // edges. The indicator (image 35 selected, else 34 of group 0) at the left edge, the
    // caption 16 pixels in.
    void Draw(u8 focusedLook) override;
    // On the key-up half (down 0): selected := focused.
    void Press(u8 down) override;
    // The tip anchored at the caption: (left, top) to (left + textWidth + 17, top).
    bool DrawToolTip() override;

    u8 selected = 0;
};
