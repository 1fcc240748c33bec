#include "graphics/text/text_lines.h"

#include <algorithm>

#include "graphics/fonts/font_records.h"
#include "graphics/text/pen_step.h"
#include "graphics/text/text_chars.h"
#include "lib/text/string.h"

i32 TextRunWidth(const tFont& font, const tString& text, i32 begin, i32 end) {
    begin = std::max(begin, 0);
    end = std::min(end, text.Length());
    const u8* chars = text.Bytes(); // two bytes a character, high byte first
    i32 pen = 0;
    for (i32 i = begin; i < end; ++i) pen += PenStep(font, CharOf(chars, i));
    return std::max(pen - font.spacing, 0);
}

bool NextTextLine(const tFont& font, const tString& text, i32* next, tTextLine* line) {
    const i32 begin = *next;
    if (begin < 0 || begin > text.Length()) return false;
    i32 end = begin;
    const u8* chars = text.Bytes();
    while (end < text.Length() && CharOf(chars, end) != kLineBreakChar) ++end;
    line->begin = begin;
    line->end = end;
    line->width = TextRunWidth(font, text, begin, end);
    // Past the text's end when no line break follows, so the next call ends the lines.
    *next = end + 1;
    return true;
}
