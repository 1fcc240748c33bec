/*
 * Measures text line by line, and a range by measuring its characters as a text of their own.
 */
#include "graphics/text/text_extent.h"

#include <algorithm>

#include "graphics/fonts/font_records.h"
#include "graphics/text/pen_step.h"
#include "graphics/text/text_lines.h"
#include "lib/text/string.h"

i32 GetTextExtent(const tFont* font, const tString& text, tTextSize& size) {
    size = tTextSize{};
    if (!font) return 1;
    size.height = font->height;
    i32 next = 0;
    tTextLine line;
    bool first = true;
    while (NextTextLine(*font, text, &next, &line)) {
        if (!first) size.height += LineStep(*font);
        first = false;
        size.width = std::max(size.width, line.width);
    }
    return 0;
}

i32 GetTextExtentRange(const tFont* font, i32 first, i32 last, const tString& text, tTextSize& size,
                       i32& rangeWidth, i32& rangeStart) {
    rangeWidth = 0;
    rangeStart = 0;
    if (GetTextExtent(font, text, size) != 0) return 1;
    first = std::clamp(first, 0, text.Length());
    last = std::min(last, text.Length() - 1);
    // The pen at `first`, counted from the start of its line.
    i32 lineStart = 0;
    // Finds the last break before `first`: in "ab", break, "cd" with first 4, the line starts at 3
    // and only "c" counts.
    for (i32 i = 0; i < first; ++i)
        if (text.CharAt(i) == kLineBreakChar) lineStart = i + 1;
    for (i32 i = lineStart; i < first; ++i) rangeStart += PenStep(*font, text.CharAt(i));
    if (last < first) return 0;
    tTextSize range;
    // A range that crosses a break gets the width of its widest line.
    GetTextExtent(font, text.Mid(first, last), range);
    rangeWidth = range.width;
    return 0;
}
