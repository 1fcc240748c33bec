// How far apart two greys look on the LCD: its 0..255 level of each grey at the default
// contrast and brightness, the measure the readability checks of captions and selected
// rows use.
#pragma once

#include "host/display/lcd_palette.h"
#include "kernel/types.h"

#include <cstdlib>

namespace fftest {

inline int LcdLevelOfGrey(u8 grey) { return int(kLcdGreyLevels[grey & 15] & 0xFF); }

inline int LcdContrast(u8 greyA, u8 greyB) { return std::abs(LcdLevelOfGrey(greyA) - LcdLevelOfGrey(greyB)); }

} // namespace fftest
