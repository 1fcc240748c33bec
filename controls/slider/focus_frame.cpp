#include "controls/slider/focus_frame.h"

#include "graphics/colors/color_ids.h"

namespace {

constexpr i32 kBoxTwoOutlines = 15;
constexpr i32 kBoxDotScreen = 37;

} // namespace

void DrawFocusFrame(tGraphicStream& stream, i32 left, i32 top, i32 right, i32 bottom) {
    stream.SetSchemeColor(0, kColorFocus);
    stream.DrawBox(left - kFocusFrameOutset, top - kFocusFrameOutset, right + kFocusFrameOutset,
                   bottom + kFocusFrameOutset, kBoxTwoOutlines);
    stream.DrawBox(left, top, right, bottom, kBoxDotScreen);
}
