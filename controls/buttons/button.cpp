/*
 * Draws a push button as a face box with a centred caption and stores the pressed state. Drawing
 * reads enabled, active and focused but not pressed.
 */
#include "controls/buttons/button.h"

#include "controls/base/focus_frame.h"
#include "graphics/colors/color_ids.h"
#include "graphics/text/text_flags.h"

namespace {
constexpr i32 kButtonFace = 28;
} // namespace

tButton::tButton(tPoint16 topLeft, tSize16 size, tGraphicStream& s) : tSelectableControl(topLeft, size, s) {
    pushButton = 1;
}

void tButton::Draw(u8 focusedLook) {
    if (!enabled || !stream) return;
    tGraphicStream& s = *stream;
    s.DrawBox(left, top, right, bottom, kButtonFace);

    u32 flags = kTextCentre | kTextMiddle;
    if (focused) {
        if (focusedLook) DrawFocusFrame(*this);
        // Without the focused look there is no frame, and the second highlight flag marks the
        // focus instead.
        flags |= focusedLook ? kTextHighlight : kTextHighlight | kTextHighlightB;
    }
    if (!active) flags |= kTextShadow;

    s.SetFont(font);
    s.SaveState();
    s.SetSchemeColor(kSlotText, focusedLook && focused ? kColorValueTextFocused : kColorValueText);
    // Over the focus dots the caption takes the colour that stands out from dots and face.
    if (focusedLook && focused) s.SetSchemeColor(kSlotHighlight, kColorFocusedCaption);
    s.DrawText((i32(left) + right) / 2, (i32(top) + bottom) / 2, flags, 0, text);
    s.RestoreState();
    // Set after the restore, so the text slot ends on the general text colour whatever it held
    // before.
    s.SetSchemeColor(kSlotText, kColorText);
}

void tButton::Press(u8 down) { pressed = down; }
