// DrawText: the passes of the shadow and halo effects, each the whole text in one colour.
//
//   shadow (0x20 without 0x04): halos at (x + 1, y + 1) and (x, y), then the glyphs at
//                               (x + 1, y + 1) in slot 4 and at (x, y) in slot 3;
//   halo (0x400):               the halo, then the glyphs in the text colour;
//   neither:                    the glyphs in the text colour (slot 1, or a highlight slot).
// Halo passes (slot 2) are left out while slot 2 holds 1. The background box goes behind
// every pass, drawn once at (x, y).
#include "graphics/text/text_passes.h"

#include "graphics/blit/canvas_planes.h"
#include "graphics/fonts/font_records.h"
#include "graphics/text/text_flags.h"
#include "graphics/text/text_run.h"
#include "lib/text/string.h"

namespace {

// The glyphs' colour outside the shadow effect.
u8 TextColour(const tCanvas& canvas, u32 flags) {
    if (!(flags & kTextHighlight)) return canvas.Slot(kSlotText);
    const bool b = flags & kTextHighlightB, shadow = flags & kTextShadow;
    return canvas.Slot(b && shadow ? kSlotHighlightBoth
                       : shadow    ? kSlotHighlightShadow
                       : b         ? kSlotHighlightB
                                   : kSlotHighlight);
}

} // namespace

void tCanvas::DrawText(i32 x, i32 y, u32 flags, i32 rotate, const tString& text) {
    const tFont* font = CurrentFont();
    if (font == nullptr || text.Length() == 0) return;
    const bool turned = rotate != 0;
    tString wrapped;
    tTextSize size;
    const tString& shown = TextToLayOut(*this, *font, x, y, flags, turned, text, wrapped, size);
    const tTextPlacement at = PlaceTextBlock(*font, size, flags);
    DrawTextBackground(*this, TextBlockArea(x, y, at, size, turned), flags);
    DrawTextPasses(*this, shown, size, at, x, y, flags, turned);
}

void DrawTextPasses(tCanvas& canvas, const tString& shown, const tTextSize& size,
                    const tTextPlacement& at, i64 x, i64 y, u32 flags, bool turned) {
    tCanvas::tTextRun run;
    run.font = canvas.CurrentFont();
    run.u = at.u;
    run.v = at.v;
    run.blockWidth = size.width;
    run.centre = (flags & kTextCentre) != 0;
    run.turned = turned;
    run.window = ClipWindowOf(canvas);
    auto pass = [&](i64 offset, bool halo, u8 value) {
        run.x = x + offset;
        run.y = y + offset;
        run.halo = halo;
        run.value = value;
        canvas.DrawTextRun(shown, run);
    };

    const bool halo = (flags & kTextHalo) && canvas.Slot(kSlotTextHalo) != kPixelTransparent;
    const u8 haloValue = canvas.Slot(kSlotTextHalo);
    if ((flags & kTextShadow) && !(flags & kTextHighlight)) {
        if (halo) {
            pass(1, true, haloValue);
            pass(0, true, haloValue);
        }
        pass(1, false, canvas.Slot(kSlotShadow));
        pass(0, false, canvas.Slot(kSlotShadowText));
        return;
    }
    if (halo) pass(0, true, haloValue);
    pass(0, false, TextColour(canvas, flags));
}
