// tCheckBox (type 5): a box image with its caption beside it, the caption gap of the
// layout values between them. Enter toggles the tick once per key press, on the key-up
// half.
#pragma once

#include "controls/base/selectable_control.h"

class tCheckBox : public tSelectableControl {
public:
    tCheckBox(tPoint16 topLeft, tSize16 size, tGraphicStream& stream);

    u32 GetTypeId() const override { return kControlCheckBox; }
    // The focus frame when focused, the box (image 29 ticked, else 28 of group 0) at the
    // left or right edge, vertically centred, and the caption clipped to the rest.
    void Draw(u8 focusedLook) override;
    // On the key-up half (down 0) the tick turns over.
    void Press(u8 down) override;
    // The tip anchored at the caption and the box: (left, top) to (left + textWidth + gap
    // + 23, top).
    bool DrawToolTip() override;

    u8 ticked = 0;
    // The box at the left edge with the caption right of it; else at the right edge.
    u8 boxOnLeft = 0;

    // The box image's side.
    static constexpr i32 kBoxSize = 22;
};
