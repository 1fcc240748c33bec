#include "controls/buttons/radio_button.h"

#include "graphics/text/text_flags.h"

#include <algorithm>

namespace {
constexpr i32 kImageRadio = 34;
constexpr i32 kImageRadioSelected = 35;
constexpr i32 kFocusBox = 2;      // filled with slot 11
constexpr i32 kFocusBoxPlain = 3; // filled with slot 13
} // namespace

tRadioButton::tRadioButton(tPoint16 topLeft, tSize16 size, tGraphicStream& s)
    : tSelectableControl(topLeft, size, s) {}

void tRadioButton::Draw(u8 focusedLook) {
    if (!enabled || !stream) return;
    tGraphicStream& s = *stream;

    u32 flags = kTextRaise;
    if (focused) {
        const i32 x0 = left + 14;
        const i32 x1 = std::min(i32(left) + textWidth + 17, i32(right));
        const i32 y1 = std::min(i32(top) + textHeight + 3, i32(bottom));
        // A control too narrow (or too low) for the box draws none rather than one
        // reaching back past its edges.
        if (x1 >= x0 && y1 >= top) s.DrawBox(x0, top, x1, y1, focusedLook ? kFocusBox : kFocusBoxPlain);
        flags |= focusedLook ? kTextHighlight : kTextHighlight | kTextHighlightB;
    }
    if (!active) flags |= kTextShadow;

    s.SetImageGroup(0);
    s.DrawImage(left, top + fontMetricB / 2 - 4, selected ? kImageRadioSelected : kImageRadio, false, false);
    s.SetFont(font);
    s.DrawText(left + 16, top + 2, flags, 0, text);
}

void tRadioButton::Press(u8 down) {
    if (!down) selected = focused;
}

bool tRadioButton::DrawToolTip() { return DrawToolTipAnchored(left, top, left + i32(textWidth) + 17, top); }
