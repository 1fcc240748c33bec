// Drawing of the spinner: the caption (framed while focused), the two buttons with their
// arrows (sunk while their key is held) and the number edit.
#include "controls/spinner/spinner.h"

#include "controls/base/control_drawing.h"
#include "graphics/colors/color_ids.h"
#include "graphics/text/text_flags.h"

namespace {

constexpr i32 kBoxCaptionFocused = 2;
constexpr i32 kBoxCaptionEdit = 3;
constexpr i32 kBoxButton = 5;
constexpr i32 kBoxButtonPressed = 11;
constexpr i32 kBoxFocusOutline = 15;
constexpr i32 kTriangleFilled = 2;

// A box cut to the control's rectangle (box styles are not bound by the clip); nothing
// when no part of it is left.
void DrawBoxWithin(tGraphicStream& s, const tControl& c, i32 x0, i32 y0, i32 x1, i32 y1, i32 style) {
    if (x0 < c.left) x0 = c.left;
    if (y0 < c.top) y0 = c.top;
    if (x1 > c.right) x1 = c.right;
    if (y1 > c.bottom) y1 = c.bottom;
    if (x1 < x0 || y1 < y0) return;
    s.DrawBox(x0, y0, x1, y1, style);
}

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
        // Without a caption to frame, the focus outline two pixels outside the control.
        s.SetSchemeColor(0, kColorFocus);
        s.DrawBox(left - 2, top - 2, right + 2, bottom + 2, kBoxFocusOutline);
    }
    DrawButtons();
    s.RestoreState();
    // A spinner too narrow or too short for its edit leaves it out.
    if (numberEdit.width > 0 && numberEdit.height > 0) numberEdit.Draw(0);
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
        DrawBoxWithin(s, *this, left, top, right, i32(top) + textHeight + 3,
                      plainLook ? kBoxCaptionFocused : kBoxCaptionEdit);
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
        DrawBoxWithin(s, *this, x0, y0, x1, middle, upPressed ? kBoxButtonPressed : kBoxButton);
        DrawBoxWithin(s, *this, x0, middle, x1, bottom, downPressed ? kBoxButtonPressed : kBoxButton);
        s.SetSchemeColor(5, kColorText);
        DrawArrow(s, centre, y0 + 4, middle - 4, 1);
        DrawArrow(s, centre, i32(bottom) - 4, middle + 4, -1);
    }
    s.RestoreState();
}
