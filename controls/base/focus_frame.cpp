/*
 * Marks a control as focused with two boxes in the focus colour; the control must have a stream.
 */
#include "controls/base/focus_frame.h"

#include "graphics/colors/color_ids.h"

namespace {
constexpr i32 kDoubleOutline = 15;
constexpr i32 kDotScreen = 37;
} // namespace

void DrawFocusFrame(const tControl& c) {
    tGraphicStream& s = *c.stream;
    s.SetSchemeColor(0, kColorFocus);
    s.DrawBox(c.left - 2, c.top - 2, c.right + 2, c.bottom + 2, kDoubleOutline);
    s.DrawBox(c.left, c.top, c.right, c.bottom, kDotScreen);
}
