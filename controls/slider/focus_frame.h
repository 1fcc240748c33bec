// The focus frame of a horizontal slider, as buttons and check boxes draw theirs: two
// outlines in colour id 214 two pixels outside the control's rectangle (box style 15), then
// the dot screen on the rectangle itself (style 37). Colour slot 0 keeps colour id 214.
#pragma once

#include "controls/base/control.h"

void DrawSliderFocusFrame(const tControl& control);
