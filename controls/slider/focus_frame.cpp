/*
 * Marks a control in the focus colour with outlines 2 pixels outside its rectangle and a dot
 * screen over it; the control's stream must not be null.
 */
#include "controls/slider/focus_frame.h"

#include "graphics/colors/color_ids.h"

namespace {

constexpr i32 kBoxTwoOutlines = 15;
constexpr i32 kBoxDotScreen = 37;
constexpr i32 kOutset = 2;

} // namespace

void DrawSliderFocusFrame(const tControl& c) {
    tGraphicStream& s = *c.stream;
    s.SetSchemeColor(0, kColorFocus);
    s.DrawBox(c.left - kOutset, c.top - kOutset, c.right + kOutset, c.bottom + kOutset, kBoxTwoOutlines);
    s.DrawBox(c.left, c.top, c.right, c.bottom, kBoxDotScreen);
}
