/*
 * Works out which pixels a text would cover, without drawing it. It places the block, walks each
 * line with the same pen steps as drawing and merges the ink of each glyph, and of its halo if
 * asked, into one box. Boxes have inclusive edges, and one with left past right means no ink.
 */
#include "graphics/text/text_ink.h"

#include <algorithm>

#include "graphics/fonts/font_records.h"
#include "graphics/text/pen_step.h"
#include "graphics/text/text_chars.h"
#include "graphics/text/text_extent.h"
#include "graphics/text/text_flags.h"
#include "graphics/text/text_layout.h"
#include "graphics/text/text_lines.h"
#include "lib/text/string.h"

namespace {

// The set pixels of a glyph's halo bitmap (the glyph grown by the halo, drawn from
// (pen - halo, top - halo)), as offsets from the glyph's own top-left ink; invalid when
// none is set.
tRect HaloInk(const tFont& font, const tGlyph& g) {
    // The halo's bits follow the glyph's own, whose pitch counts bits: 10 rows of pitch 16 take 20
    // bytes.
    const u8* bits = font.bitmaps + g.bitmap + u32(g.rows) * g.pitch / 8;
    const i32 columns = g.width + 2 * font.halo, rows = g.rows + 2 * font.halo;
    tRect ink{1, 1, 0, 0};
    bool any = false;
    for (i32 r = 0; r < rows; ++r)
        for (i32 c = 0; c < columns; ++c) {
            const u32 at = u32(r) * g.haloPitch + u32(c);
            // The highest bit is the leftmost pixel: bit 10 is in byte 1, shifted down by 5.
            if (!((bits[at / 8] >> (7 - at % 8)) & 1)) continue;
            if (!any) ink = {c, r, c, r};
            any = true;
            ink.left = std::min(ink.left, c);
            ink.right = std::max(ink.right, c);
            ink.top = std::min(ink.top, r);
            ink.bottom = std::max(ink.bottom, r);
        }
    if (any) {
        // Moves from the halo grid to the glyph's origin: with a halo of 1, column 0 becomes -1.
        ink.left -= font.halo;
        ink.right -= font.halo;
        ink.top -= font.halo;
        ink.bottom -= font.halo;
    }
    return ink;
}

void Grow(tRect& box, bool& any, const tRect& part) {
    if (!part.IsValid()) return;
    // The first part replaces the box, because merging with the starting 1, 1, 0, 0 would pull it
    // towards the origin.
    if (!any) box = part;
    any = true;
    box.left = std::min(box.left, part.left);
    box.top = std::min(box.top, part.top);
    box.right = std::max(box.right, part.right);
    box.bottom = std::max(box.bottom, part.bottom);
}

} // namespace

tRect TextInkBox(const tFont* font, const tString& text, i32 x, i32 y, u32 flags) {
    tRect box{1, 1, 0, 0};
    if (!font || text.Length() == 0) return box;
    tTextSize size;
    GetTextExtent(font, text, size);
    const tTextPlacement at = PlaceTextBlock(*font, size, flags);
    const bool centre = (flags & kTextCentre) != 0;
    const bool halo = (flags & kTextHalo) != 0;
    const u8* chars = text.Bytes();
    const i32 length = text.Length();
    bool any = false;
    i64 across = at.v;
    // A begin equal to length is still a line, the empty one after a final break; begin then
    // becomes length + 1 and the loop ends.
    for (i32 begin = 0; begin <= length; across += LineStep(*font)) {
        i32 end = begin;
        while (end < length && CharOf(chars, end) != kLineBreakChar) ++end;
        i64 pen = at.u + (centre ? (i64(size.width) - TextRunWidth(*font, text, begin, end)) / 2 : 0);
        // As the text run draws it: each glyph's ink from its pen (a combining mark's from
        // the previous character's) and its top.
        for (i32 i = begin; i < end; ++i) {
            u16 parts[2];
            const i32 n = DrawnParts(CharOf(chars, i), parts);
            for (i32 k = 0; k < n; ++k) {
                const tGlyphStep g = GlyphStep(*font, parts[k]);
                if (g.glyph && g.glyph->width > 0) {
                    // A combining glyph did not move the pen, so it is set back over the previous
                    // place by its own advance: pen 20, spacing 1 and advance 8 give 11.
                    const i64 left = g.glyph->combining ? pen - font->spacing - g.glyph->advance : pen;
                    const i32 gx = i32(x + left), gy = i32(y + across + g.glyph->top);
                    Grow(box, any, tRect{gx, gy, gx + g.glyph->width - 1, gy + g.glyph->rows - 1});
                    if (halo) {
                        const tRect h = HaloInk(*font, *g.glyph);
                        if (h.IsValid()) Grow(box, any, tRect{gx + h.left, gy + h.top, gx + h.right, gy + h.bottom});
                    }
                }
                // The pen moves even when nothing was drawn, or later glyphs would be placed
                // wrongly.
                pen += g.step;
            }
        }
        begin = end + 1;
    }
    if (!any) return tRect{1, 1, 0, 0};
    // The shadow lies one pixel right and down, so only those edges grow.
    if ((flags & kTextShadow) && !(flags & kTextHighlight)) {
        box.right += 1;
        box.bottom += 1;
    }
    return box;
}

bool InkBoxesMeet(const tRect& a, const tRect& b, i32 gap) {
    if (!a.IsValid() || !b.IsValid()) return false;
    // Edges are inclusive: a right edge of 10 and a left edge of 12 meet at gap 2 but not at gap
    // 1.
    return a.left <= b.right + gap && b.left <= a.right + gap && a.top <= b.bottom + gap && b.top <= a.bottom + gap;
}
