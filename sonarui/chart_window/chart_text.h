// Text measures of the chart's fonts.
#pragma once

#include "kernel/types.h"
#include "lib/string.h"

i32 ChartTextWidth(i32 font, const tString& text);
i32 ChartTextHeight(i32 font, const tString& text);
i32 ChartFontHeight(i32 font);
