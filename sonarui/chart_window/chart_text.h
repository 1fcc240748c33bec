// Text measures of the chart's fonts.
#pragma once

#include "kernel/types.h"
#include "lib/math/geometry_rect.h"
#include "lib/text/string.h"

i32 ChartTextWidth(i32 font, const tString& text);
i32 ChartTextHeight(i32 font, const tString& text);
i32 ChartFontHeight(i32 font);
// The box of the pixels the text sets when drawn at (x, y) with the text flags.
tRect ChartTextInk(i32 font, const tString& text, i32 x, i32 y, u32 flags);
