// tButton (type 4): a push button. Enter presses it on key down and releases it on key up
// (the window then runs its button operation); the focus leaving releases it too.
#pragma once

#include "controls/base/selectable_control.h"

class tButton : public tSelectableControl {
public:
    tButton(tPoint16 topLeft, tSize16 size, tGraphicStream& stream);

    u32 GetTypeId() const override { return kControlButton; }
    // The title-bar face, the caption centred; focused with the focused look: the focus
    // frame and the highlighted caption.
    void Draw(u8 focusedLook) override;
    // pressed := down.
    void Press(u8 down) override;

    u8 pressed = 0;
};
