/*
 * Draws a check box image at one edge with its caption in the remaining width, and turns the tick
 * over on key release. Drawing and the tool tip anchor both use the shared caption gap.
 */
#include "controls/buttons/check_box.h"

#include "controls/base/control_drawing.h"
#include "controls/base/layout_values.h"
#include "controls/base/focus_frame.h"
#include "graphics/colors/color_ids.h"
#include "graphics/text/text_flags.h"

namespace {
constexpr i32 kImageBox = 28;
constexpr i32 kImageBoxTicked = 29;
} // namespace

tCheckBox::tCheckBox(tPoint16 topLeft, tSize16 size, tGraphicStream& s) : tSelectableControl(topLeft, size, s) {}

void tCheckBox::Draw(u8 focusedLook) {
    if (!enabled || !stream) return;
    tGraphicStream& s = *stream;
    if (focused && selectable) DrawFocusFrame(*this);

    const i32 boxY = top + (i32(height) - kBoxSize) / 2;
    // The right edge is inclusive, so a 22 pixel image starts at right - 21 to end exactly on it.
    const i32 boxX = boxOnLeft ? i32(left) : right - (kBoxSize - 1);
    s.SetImageGroup(0);
    s.DrawImage(boxX, boxY, ticked ? kImageBoxTicked : kImageBox, false, false);

    s.SetFont(font);
    s.SaveState();
    s.SetSchemeColor(kSlotText, focusedLook && focused ? kColorCheckTextFocused : kColorCheckText);
    const i32 gap = ControlLayoutValues().captionGap;
    // With left 0 and a gap of 10 the caption starts at 32.
    const tRect caption = boxOnLeft ? tRect{left + gap + kBoxSize, top, right, bottom}
                                    : tRect{left, top, right - gap - kBoxSize, bottom};
    // A box too narrow for a caption draws none.
    if (NarrowClip(s, caption)) s.DrawText(caption.left, (i32(top) + bottom) / 2, kTextMiddle, 0, text);
    s.RestoreState();
}

void tCheckBox::Press(u8 down) {
    // Toggling on one half only keeps a press and its release from cancelling out.
    if (!down) ticked = !ticked;
}

bool tCheckBox::DrawToolTip() {
    const i32 gap = ControlLayoutValues().captionGap;
    return DrawToolTipAnchored(left, top, left + i32(textWidth) + gap + kBoxSize + 1, top);
}
