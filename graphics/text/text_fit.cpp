/*
 * Fits text by trying a font, measuring and stepping down the family until the text fits or no
 * smaller font is left. The last try is returned even if it is still too big.
 */
#include "graphics/text/text_fit.h"

#include "graphics/canvas/font_table.h"
#include "graphics/text/font_family.h"
#include "graphics/text/text_wrap.h"
#include "lib/text/string.h"

namespace {

inline constexpr i32 kFirstUnfittedFontId = 22;

i32 Fail(i32& outFontId, tString& outText, tTextSize& size) {
    outFontId = 0;
    outText.Clear();
    size = tTextSize{};
    return 1;
}

// Wraps the text in `id`, then in each smaller font while `tooBig` says so.
template <typename TooBig>
void WrapSteppingDown(i32 id, const tString& text, i32 width, TooBig tooBig, i32& outFontId,
                      tString& outText, tTextSize& size) {
    // Each try wraps the original text into a local, since outText may be the same object as text
    // and must stay untouched until the loop ends.
    tString wrapped;
    for (;;) {
        WrapTextToWidth(FontTableEntry(id), text, width, wrapped, size);
        const i32 smaller = SmallerFontId(id);
        if (!tooBig(size) || smaller < 0) break;
        id = smaller;
    }
    outFontId = id;
    outText = wrapped;
}

} // namespace

i32 FitTextToBox(i32 fontId, const tString& text, i32 maxWidth, i32 maxHeight, i32& outFontId,
                 tString& outText, tTextSize& size) {
    if (!FontTableEntry(fontId)) return Fail(outFontId, outText, size);
    i32 id = fontId;
    GetTextExtent(FontTableEntry(id), text, size);
    // Tested after measuring, so that size is filled for these ids too.
    if (fontId >= kFirstUnfittedFontId) {
        outFontId = fontId;
        outText = text;
        return 0;
    }
    // 64-bit: three times a large width must not wrap round.
    while (size.width > maxWidth && i64(size.width) <= 3 * i64(maxWidth) && SmallerFontId(id) >= 0) {
        id = SmallerFontId(id);
        GetTextExtent(FontTableEntry(id), text, size);
    }
    if (size.width <= maxWidth) {
        outFontId = id;
        outText = text;
        return 0;
    }
    // Starts again from fontId, not from the smaller id reached above, as wrapping may let a
    // larger font fit.
    WrapSteppingDown(
        fontId, text, maxWidth,
        [&](const tTextSize& s) { return s.width > maxWidth || s.height > maxHeight; }, outFontId, outText, size);
    return 0;
}

i32 ShrinkTextToFit(i32 fontId, const tString& text, i32 width, i32 maxHeight, i32& outFontId,
                    tString& outText, tTextSize& size) {
    if (!FontTableEntry(fontId)) return Fail(outFontId, outText, size);
    WrapSteppingDown(
        fontId, text, width, [&](const tTextSize& s) { return s.height >= maxHeight; }, outFontId, outText, size);
    return 0;
}
