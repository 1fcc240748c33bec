#include "graphics/text/text_wrap.h"

#include "graphics/fonts/font_records.h"
#include "graphics/text/pen_step.h"
#include "graphics/text/text_chars.h"
#include "lib/text/string.h"

namespace {

// Pen steps of characters begin..end - 1.
i32 PenOf(const tFont& font, const tString& text, i32 begin, i32 end) {
    const u8* chars = text.Bytes(); // two bytes a character, high byte first
    i32 pen = 0;
    for (i32 i = begin; i < end; ++i) pen += PenStep(font, CharOf(chars, i));
    return pen;
}

void AppendRange(tString& out, const tString& text, i32 begin, i32 end) {
    const u8* chars = text.Bytes();
    for (i32 i = begin; i < end; ++i) out.Append(CharOf(chars, i));
}

} // namespace

i32 WrapTextToWidth(const tFont* font, const tString& text, i32 width, tString& out, tTextSize& size) {
    tString wrapped;
    size = tTextSize{};
    if (!font) {
        out.Clear();
        return 1;
    }
    const i32 n = text.Length();
    const u8* chars = text.Bytes();
    i32 pen = 0;             // pen of the current line (each character's step added)
    bool lineEmpty = true;   // no word on the current line yet
    i32 spacesBegin = 0;     // the pending spaces before the next word
    i32 spacesEnd = 0;
    i32 i = 0;
    while (i < n) {
        const u16 c = CharOf(chars, i);
        if (c == kLineBreakChar) {
            wrapped.Append(kLineBreakChar);
            pen = 0;
            lineEmpty = true;
            spacesBegin = spacesEnd = ++i;
            continue;
        }
        if (c == kSpaceChar) {
            if (spacesEnd != i) spacesBegin = i; // a new run of spaces
            spacesEnd = ++i;
            continue;
        }
        // A word: up to a space or line break, or through a hyphen.
        const i32 wordBegin = i;
        while (i < n) {
            const u16 w = CharOf(chars, i);
            if (w == kSpaceChar || w == kLineBreakChar) break;
            ++i;
            if (w == kHyphenChar) break;
        }
        const i32 spacePen = spacesEnd > spacesBegin && spacesEnd == wordBegin
                                 ? PenOf(*font, text, spacesBegin, spacesEnd) : 0;
        const i32 wordPen = PenOf(*font, text, wordBegin, i);
        const bool fits = pen + spacePen + wordPen - font->spacing <= width;
        if (fits || lineEmpty) {
            if (fits && spacePen) AppendRange(wrapped, text, spacesBegin, spacesEnd);
            pen += (fits ? spacePen : 0) + wordPen;
        } else {
            wrapped.Append(kLineBreakChar);
            pen = wordPen;
        }
        AppendRange(wrapped, text, wordBegin, i);
        lineEmpty = false;
        spacesBegin = spacesEnd = i;
    }
    out = wrapped;
    return GetTextExtent(font, out, size);
}
