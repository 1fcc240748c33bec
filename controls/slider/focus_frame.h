// The focus frame of buttons, check boxes and horizontal sliders: two outlines in colour
// id 214 two pixels outside the control's rectangle (box style 15), then the dot screen on
// the rectangle itself (style 37). Colour slot 0 keeps colour id 214 afterwards.
#pragma once

#include "graphics/stream/graphic_stream.h"
#include "kernel/types.h"

inline constexpr i32 kFocusFrameOutset = 2;

void DrawFocusFrame(tGraphicStream& stream, i32 left, i32 top, i32 right, i32 bottom);
