// The font and text measuring operations of tInterfaceGraphics. The fonts are read-only
// data: no server lock is needed.
#include "graphics/canvas/font_table.h"
#include "graphics/fonts/font_metrics.h"
#include "graphics/interface/interface_failure.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/text/font_by_size.h"
#include "graphics/text/text_extent.h"
#include "graphics/text/text_fit.h"
#include "graphics/text/text_ink.h"
#include "graphics/text/text_wrap.h"
#include "lib/text/string.h"

using graphics_interface::Failed;

// Only fontId is checked here, because it is dereferenced; the four output pointers go on to the
// free function as given.
u32 tInterfaceGraphics::GetFontMetrics(const i32* fontId, i32* height, i32* descent, i32* size, i32* halo) {
    if (!fontId) return Failed(height, descent, size, halo);
    return u32(::GetFontMetrics(*fontId, height, descent, size, halo));
}

u32 tInterfaceGraphics::GetTextSize(const i32* fontId, const tString* text, tTextSize* size) {
    if (!fontId || !text || !size) return Failed(size);
    // FontTableEntry can give null, as the test in GetTextInkBox shows. Here that case is left to
    // GetTextExtent, whose result is returned.
    return u32(GetTextExtent(FontTableEntry(*fontId), *text, *size));
}

u32 tInterfaceGraphics::GetTextInkBox(const i32* fontId, const tString* text, i32 x, i32 y, u32 flags, tRect* box) {
    // The box gets {1, 1, 0, 0} before the font and text are checked, so a bad font id or a null
    // text still leaves it defined. Failed is not used, as it would put a default tRect there
    // instead.
    if (!box) return 1;
    *box = tRect{1, 1, 0, 0};
    const tFont* font = fontId ? FontTableEntry(*fontId) : nullptr;
    if (!font || !text) return 1;
    *box = TextInkBox(font, *text, x, y, flags);
    return 0;
}

u32 tInterfaceGraphics::GetTextRangeSize(const i32* fontId, const i32* first, const i32* last, const tString* text,
                                         tTextSize* size, i32* rangeWidth, i32* rangeStart) {
    // Failed skips whichever output is null and resets the others, so one missing pointer does not
    // leave the rest unset.
    if (!fontId || !first || !last || !text || !size || !rangeWidth || !rangeStart)
        return Failed(size, rangeWidth, rangeStart);
    return u32(GetTextExtentRange(FontTableEntry(*fontId), *first, *last, *text, *size, *rangeWidth, *rangeStart));
}

u32 tInterfaceGraphics::WrapText(const i32* fontId, const tString* text, const i32* width, tString* out,
                                 tTextSize* size) {
    // For out, Failed picks the tString overload of Zero, which clears the text; size is reset by
    // the template.
    if (!fontId || !text || !width || !out || !size) return Failed(out, size);
    return u32(WrapTextToWidth(FontTableEntry(*fontId), *text, *width, *out, *size));
}

// Takes the font id itself and not its table entry, because the answer includes a font id of its
// own in *outFontId.
u32 tInterfaceGraphics::FitText(const i32* fontId, const tString* text, const i32* maxWidth, const i32* maxHeight,
                                i32* outFontId, tString* out, tTextSize* size) {
    if (!fontId || !text || !maxWidth || !maxHeight || !outFontId || !out || !size)
        return Failed(outFontId, out, size);
    return u32(FitTextToBox(*fontId, *text, *maxWidth, *maxHeight, *outFontId, *out, *size));
}

u32 tInterfaceGraphics::ShrinkTextToFit(const i32* fontId, const tString* text, const i32* width,
                                        const i32* maxHeight, i32* outFontId, tString* out, tTextSize* size) {
    if (!fontId || !text || !width || !maxHeight || !outFontId || !out || !size)
        return Failed(outFontId, out, size);
    return u32(::ShrinkTextToFit(*fontId, *text, *width, *maxHeight, *outFontId, *out, *size));
}

// A null argument leaves 0 in *outFontId, which is also inside the font id range 0..26. Callers
// have to look at the result, not at the id, to tell failure.
u32 tInterfaceGraphics::FindFontBySize(const i32* fontId, const tString* text, const i32* wantedSize,
                                       const i32* maxWidth, i32* outFontId) {
    if (!fontId || !text || !wantedSize || !maxWidth || !outFontId) return Failed(outFontId);
    return u32(::FindFontBySize(*fontId, *text, *wantedSize, *maxWidth, *outFontId));
}
