// Drawing of the spinner: the caption (framed while focused), the two buttons with their
// arrows (sunk while their key is held) and the number edit.
#include "controls/spinner/spinner.h"

#include "controls/base/control_drawing.h"
#include "controls/base/focus_frame.h"
#include "graphics/colors/color_ids.h"
#include "graphics/text/text_flags.h"

namespace {

constexpr i32 kBoxCaptionFocused = 2;
constexpr i32 kBoxCaptionEdit = 3;
constexpr i32 kBoxButton = 5;
constexpr i32 kBoxButtonPressed = 11;
constexpr i32 kTriangleFilled = 2;

// A triangle filled in slot 5 with its apex at (x, apexY) and its base from x - 4 to
// x + 4 at baseY; nothing when the button is too short for the apex to stand beyond it.
void DrawArrow(tGraphicStream& s, i32 x, i32 apexY, i32 baseY, i32 direction) {
    if ((baseY - apexY) * direction <= 0) return;
    const i16 points[6] = {i16(x), i16(apexY), i16(x - 4), i16(baseY), i16(x + 4), i16(baseY)};
    const i16 origin[2] = {i16(x), i16(apexY)};
    s.DrawRotatedShape(points, kTriangleFilled, 0, 0, origin);
}

} // namespace

void tSpinner::Draw(u8 focusedLook) {
    if (!enabled || !stream) return;
    LayOutEdit();
    tGraphicStream& s = *stream;
    s.SaveState();
    if (hasCaption) {
        DrawCaption(focusedLook);
    } else if (focused && focusedLook && captionFocusBox) {
        // Without a caption to frame, the focus frame of buttons and sliders.
        DrawFocusFrame(*this);
    }
    DrawButtons();
    s.RestoreState();
    numberEdit.Draw(0);
    s.SetSchemeColor(5, kColorWindowBack);
}

void tSpinner::DrawCaption(u8 focusedLook) {
    tGraphicStream& s = *stream;
    const bool framed = focused && captionFocusBox;
    const bool plainLook = focusedLook && !editMode;
    u32 flags = kTextRaise | (active ? 0u : kTextShadow);
    s.SaveState();
    if (!NarrowClip(s, tRect{left, top, right, bottom})) {
        s.RestoreState();
        return;
    }
    if (framed) {
        s.DrawBox(left, top, right, i32(top) + textHeight + 3, plainLook ? kBoxCaptionFocused : kBoxCaptionEdit);
        flags |= plainLook ? kTextHighlight : kTextHighlight | kTextHighlightB;
    }
    s.SetSchemeColor(kSlotText, kColorText);
    s.SetFont(font);
    s.DrawText(left + 2, top + 2, flags, 0, text);
    s.RestoreState();
}

void tSpinner::DrawButtons() {
    tGraphicStream& s = *stream;
    const i32 y0 = BodyTop();
    const i32 x0 = left;
    const i32 x1 = i32(left) + kButtonColumn;
    if (y0 > bottom) return;
    s.SaveState();
    if (NarrowClip(s, tRect{left, y0, right, bottom})) {
        const i32 middle = (y0 + bottom) / 2;
        const i32 centre = x0 + 8;
        s.DrawBox(x0, y0, x1, middle, upPressed ? kBoxButtonPressed : kBoxButton);
        s.DrawBox(x0, middle, x1, bottom, downPressed ? kBoxButtonPressed : kBoxButton);
        s.SetSchemeColor(5, kColorText);
        DrawArrow(s, centre, y0 + 4, middle - 4, 1);
        DrawArrow(s, centre, i32(bottom) - 4, middle + 4, -1);
    }
    s.RestoreState();
}
