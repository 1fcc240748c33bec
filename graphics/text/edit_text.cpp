// DrawEditText: an edit field's text over a highlight of part of it, either the range
// first..last or a 4-pixel caret around the pen at `first`.
#include <algorithm>

#include "graphics/blit/canvas_planes.h"
#include "graphics/fonts/font_records.h"
#include "graphics/text/text_flags.h"
#include "graphics/text/text_passes.h"
#include "lib/text/string.h"

namespace {

inline constexpr u32 kEditPlacementFlags =
    kTextCentre | kTextMiddle | kTextRight | kTextBottom | kTextSizeBottom | kTextSizeMiddle | kTextRaise;
// The flags that still act on the text once it is placed.
inline constexpr u32 kEditTextEffects = kTextHighlight | kTextHighlightB | kTextShadow | kTextHalo;

bool IsEmpty(const tPixelWindow& w) { return w.left > w.right || w.top > w.bottom; }

} // namespace

void tCanvas::DrawEditText(i32 x, i32 y, i32 first, i32 last, const tString& text, u32 flags,
                           i32 padAbove, i32 padBelow, i32 form) {
    const tFont* font = CurrentFont();
    if (font == nullptr) return;
    tTextSize size;
    i32 rangeWidth = 0, rangeStart = 0;
    GetTextExtentRange(font, first, last, text, size, rangeWidth, rangeStart);
    const tTextPlacement at = PlaceTextBlock(*font, size, flags & kEditPlacementFlags);
    i64 above = padAbove;
    if (flags & kTextRaise) above = std::max<i64>(above - font->descent, 0);

    // The placed text, at least one column wide so that an empty field shows its caret.
    const i64 px = x + at.u, py = y + at.v;
    const tPixelWindow area{px, py, px + std::max(size.width, 1) - 1, py + size.height - 1};
    if (IsEmpty(ClipToCanvas(*this, area))) return;

    const i64 start = px + rangeStart;
    tPixelWindow mark{start, py - above, start + rangeWidth - 1, py + size.height - 1 + padBelow};
    if (form == kEditCaret) {
        mark.left = start - 2;
        mark.right = start + 1;
    }
    mark = ClipToCanvas(*this, mark);
    if (!IsEmpty(mark)) {
        const u8 value = Slot((flags & kTextHighlightB) ? kSlotEditHighlightB : kSlotEditHighlight);
        FillRectBounds(i32(mark.left), i32(mark.top), i32(mark.right), i32(mark.bottom), value, 0);
    }
    if (text.Length() > 0) DrawTextPasses(*this, text, size, at, x, y, flags & kEditTextEffects, false);
}
