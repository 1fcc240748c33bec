/*
 * Works out which text is drawn and where its block lands before any glyph is set. DrawText takes
 * the text and its extent first, then the block's offset from the anchor, then the pixel area for
 * the background box. Window edges are inclusive and positions are summed in i64.
 */
#include "graphics/text/text_layout.h"

#include <algorithm>
#include <climits>

#include "graphics/blit/canvas_planes.h"
#include "graphics/canvas/canvas.h"
#include "graphics/fonts/font_records.h"
#include "graphics/text/text_flags.h"
#include "graphics/text/text_wrap.h"
#include "lib/text/string.h"

tTextPlacement PlaceTextBlock(const tFont& font, const tTextSize& size, u32 flags) {
    const i64 w = size.width, h = size.height;
    const i64 fh = font.height, fs = font.size, d = font.descent;
    tTextPlacement at;
    // The shifts of all set flags add up. A width of 5 gives u = -2 when centred, covering -2 to
    // 2, and u = -4 when right-aligned, which puts the last column on the anchor.
    if (flags & kTextCentre) at.u -= w / 2;
    if (flags & kTextRight) at.u += 1 - w;
    if (flags & kTextMiddle) at.v -= h / 2;
    if (flags & kTextBottom) at.v += 1 - h;
    if (flags & kTextSizeBottom) at.v += fh - fs - d - h + 1;
    if (flags & kTextSizeMiddle) at.v -= (fs + 2 * d - fh + h) / 2;
    if (flags & kTextRaise) at.v -= d;
    return at;
}

tPixelWindow TextBlockArea(i64 x, i64 y, const tTextPlacement& at, const tTextSize& size,
                           bool turned) {
    if (turned) return {x + at.v, y - at.u - size.width + 1, x + at.v + size.height - 1, y - at.u};
    return {x + at.u, y + at.v, x + at.u + size.width - 1, y + at.v + size.height - 1};
}

tPixelWindow ClipToCanvas(const tCanvas& canvas, const tPixelWindow& area) {
    const tPixelWindow clip = ClipWindowOf(canvas);
    return {std::max(area.left, clip.left), std::max(area.top, clip.top),
            std::min(area.right, clip.right), std::min(area.bottom, clip.bottom)};
}

void DrawTextBackground(tCanvas& canvas, const tPixelWindow& area, u32 flags) {
    if (!(flags & (kTextBackground | kTextBackgroundB))) return;
    const tPixelWindow box = ClipToCanvas(canvas, area);
    // Measured after clipping, so a large block with only a sliver in view gets no box. The test
    // also keeps inverted windows away from the i32 casts.
    if (box.right - box.left + 1 < 3 || box.bottom - box.top + 1 < 3) return;
    const i32 style = canvas.Slot(kSlotDraw) == kPixelTransparent ? 0 : 22;
    const u32 extra = (flags & kTextBackgroundB) ? 50 : 0;
    canvas.DrawBox(i32(box.left), i32(box.top), i32(box.right), i32(box.bottom), style, extra);
}

const tString& TextToLayOut(const tCanvas& canvas, const tFont& font, i32 x, i32 y, u32 flags,
                            bool turned, const tString& text, tString& wrapped, tTextSize& size) {
    if (!(flags & kTextWrap)) {
        GetTextExtent(&font, text, size);
        return text;
    }
    const tClipRect clip = canvas.GetClipRect();
    // Both ends count: clip.right 99 and x 90 leave 10 pixels. An anchor past the edge gives a
    // negative room, clamped to 0.
    const i64 room = turned ? i64(y) - clip.top + 1 : i64(clip.right) - x + 1;
    WrapTextToWidth(&font, text, i32(std::clamp<i64>(room, 0, INT_MAX)), wrapped, size);
    return wrapped;
}
