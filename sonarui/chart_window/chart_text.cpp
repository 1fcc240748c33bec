/*
 * Each measure goes through a temporary graphics interface that fills an out parameter. Nothing is
 * cached here, so asking for both the width and the height of one text measures it twice.
 */
#include "sonarui/chart_window/chart_text.h"

#include "graphics/interface/interface_graphics.h"
#include "graphics/text/text_extent.h"

namespace {

tTextSize Measure(i32 font, const tString& text) {
    tTextSize size;
    tInterfaceGraphics().GetTextSize(&font, &text, &size);
    return size;
}

} // namespace

i32 ChartTextWidth(i32 font, const tString& text) { return Measure(font, text).width; }
i32 ChartTextHeight(i32 font, const tString& text) { return Measure(font, text).height; }

i32 ChartFontHeight(i32 font) {
    i32 height = 0, descent = 0, size = 0, halo = 0;
    tInterfaceGraphics().GetFontMetrics(&font, &height, &descent, &size, &halo);
    return height;
}

tRect ChartTextInk(i32 font, const tString& text, i32 x, i32 y, u32 flags) {
    tRect box;
    tInterfaceGraphics().GetTextInkBox(&font, &text, x, y, flags, &box);
    return box;
}
