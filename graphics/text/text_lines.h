// The lines of a text (split at line breaks) and the width of each, for texts of any
// number of lines.
#pragma once

#include "kernel/types.h"

class tString;
struct tFont;

struct tTextLine {
    i32 begin = 0; // index of the line's first character
    i32 end = 0;   // index after its last character (the line break or the text's end)
    i32 width = 0; // pixels; an empty line is 0 wide, never below 0
};

// The width of characters begin..end - 1 on one line (line breaks count as glyphs here):
// their pen steps less one spacing, never below 0.
i32 TextRunWidth(const tFont& font, const tString& text, i32 begin, i32 end);

// The line that starts at *next, which then moves past its line break. False when the
// text has no line left: a text of n line breaks has n + 1 lines ("" has one).
bool NextTextLine(const tFont& font, const tString& text, i32* next, tTextLine* line);
