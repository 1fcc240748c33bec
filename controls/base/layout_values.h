// Layout values that the window layer owns and writes and the controls read: the gap kept
// between a caption and its box (check boxes, drop-downs, sliders), the font of masked
// edits, and a global drawing switch (the dial draws its needle while it is on).
#pragma once

#include "kernel/types.h"

// The default font of every control and of the masked edits.
inline constexpr i32 kDefaultControlFont = 7;

struct tControlLayoutValues {
    u16 captionGap = 10;
    i32 editFont = kDefaultControlFont;
    u8 drawSwitch = 0;
};

// The one set of values, as at start until the window layer writes it.
tControlLayoutValues& ControlLayoutValues();
// Back to the values at start (tests).
void ResetControlLayoutValues();
