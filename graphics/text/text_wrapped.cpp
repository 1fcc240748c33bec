// DrawTextWrapped: text at a wrap-around position on a canvas whose edges join (as the
// sonar chart's scrolling buffer), split like DrawImageWrapped into up to four parts over
// the right and bottom edges. The rectangle split includes the halo border, so halos wrap
// with their glyphs. Each part is drawn inside its own rectangle and the clip rectangle.
#include <algorithm>

#include "graphics/blit/canvas_planes.h"
#include "graphics/blit/wrapped_rect.h"
#include "graphics/fonts/font_records.h"
#include "graphics/text/text_flags.h"
#include "graphics/text/text_extent.h"
#include "graphics/text/text_run.h"
#include "lib/text/string.h"

void tCanvas::DrawTextWrapped(i32 x, i32 y, const tString& text) {
    const tFont* font = CurrentFont();
    if (font == nullptr || text.Length() == 0 || PixelData() == nullptr) return;
    tTextSize size;
    GetTextExtent(font, text, size);
    const i64 halo = font->halo;
    tWrappedPart parts[4];
    const i32 n = SplitWrappedRect(i64(x) - halo, i64(y) - halo, size.width + 2 * halo,
                                   size.height + 2 * halo, Width(), Height(), parts);
    const tPixelWindow clip = ClipWindowOf(*this);
    const bool haloShown = Slot(kSlotTextHalo) != kPixelTransparent;

    tTextRun run;
    run.font = font;
    for (i32 k = 0; k < n; ++k) {
        const tWrappedPart& p = parts[k];
        run.window = {std::max<i64>(p.x, clip.left), std::max<i64>(p.y, clip.top),
                      std::min<i64>(i64(p.x) + p.w - 1, clip.right),
                      std::min<i64>(i64(p.y) + p.h - 1, clip.bottom)};
        run.x = i64(p.x) - p.offsetX + halo;
        run.y = i64(p.y) - p.offsetY + halo;
        if (haloShown) {
            run.halo = true;
            run.value = Slot(kSlotTextHalo);
            DrawTextRun(text, run);
        }
        run.halo = false;
        run.value = Slot(kSlotText);
        DrawTextRun(text, run);
    }
}
