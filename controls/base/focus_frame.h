// The focus frame of buttons, check boxes and sliders: in the focus colour (colour id 214, left in
// colour slot 0), a double outline two pixels outside the control's rectangle and a dot
// screen over the rectangle itself.
#pragma once

#include "controls/base/control.h"

void DrawFocusFrame(const tControl& control);
