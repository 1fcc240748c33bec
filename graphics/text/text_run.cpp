// Line by line, character by character: the pen moves by PenStep, the rule the measuring
// operations use, so a line is drawn exactly as wide as it measures. A line break returns
// the pen to the block's left (the line centred in the block when asked) one line step
// further down; the drawing stops at the first line whose top lies past the window's far
// edge, and a line stops at the first character whose pen lies past the window's far end.
#include "graphics/text/text_run.h"

#include <algorithm>

#include "graphics/blit/canvas_planes.h"
#include "graphics/blit/glyph_copy.h"
#include "graphics/fonts/font_records.h"
#include "graphics/text/pen_step.h"
#include "graphics/text/text_chars.h"
#include "graphics/text/text_lines.h"
#include "lib/text/string.h"

namespace {

struct tRunDrawer {
    const tCanvas::tTextRun& run;
    const tFont& font;
    tPixelPlane plane;
    tPixelWindow window;
    tPreemptionPacer pacer;

    // The glyph (or its halo) with its top-left ink at `along`, `across` from the anchor.
    void Glyph(const tGlyph& g, i64 along, i64 across) {
        tGlyphBits bits;
        bits.bits = font.bitmaps + g.bitmap;
        bits.pitch = g.pitch;
        bits.columns = g.width;
        bits.rows = g.rows;
        if (run.halo) {
            bits.bits += u32(g.rows) * g.pitch / 8;
            bits.pitch = g.haloPitch;
            bits.columns = g.width + 2 * font.halo;
            bits.rows = g.rows + 2 * font.halo;
            along -= font.halo;
            across -= font.halo;
        }
        if (run.turned) {
            CopyGlyphTurned(plane, window, run.x + across, run.y - along, bits, run.value);
        } else {
            CopyGlyph(plane, window, run.x + along, run.y + across, bits, run.value);
        }
        pacer.Row(u32(bits.rows) * 4);
    }

    // Whether a glyph (or its halo) at pen `along` lies wholly past the window's far end.
    bool PastTheEnd(i64 along) const {
        if (run.halo) along -= font.halo;
        return run.turned ? run.y - along < window.top : run.x + along > window.right;
    }

    // Characters begin..end - 1 of `chars` (two bytes each, high byte first), one line.
    void Line(const u8* chars, i32 begin, i32 end, i64 pen, i64 across) {
        for (i32 i = begin; i < end; ++i) {
            u16 parts[2];
            const i32 n = DrawnParts(CharOf(chars, i), parts);
            for (i32 k = 0; k < n; ++k) {
                const tGlyphStep g = GlyphStep(font, parts[k]);
                if (g.glyph) {
                    if (!g.glyph->combining && PastTheEnd(pen)) return;
                    const i64 left = g.glyph->combining ? pen - font.spacing - g.glyph->advance : pen;
                    Glyph(*g.glyph, left, across + g.glyph->top);
                }
                pen += g.step;
            }
            pacer.Row(0);
        }
    }
};

} // namespace

void tCanvas::DrawTextRun(const tString& text, const tTextRun& run) {
    if (run.font == nullptr) return;
    tRunDrawer drawer{run, *run.font, PlaneOf(*this), {}, {}};
    if (!drawer.plane.HasPixels()) return;
    const tPixelWindow whole = WholePlane(drawer.plane);
    drawer.window = {std::max(run.window.left, whole.left), std::max(run.window.top, whole.top),
                     std::min(run.window.right, whole.right), std::min(run.window.bottom, whole.bottom)};
    if (drawer.window.left > drawer.window.right || drawer.window.top > drawer.window.bottom) return;

    const i64 step = LineStep(*run.font);
    const u8* chars = text.Bytes();
    const i32 length = chars ? text.Length() : 0;
    i64 across = run.v;
    // A text of n line breaks has n + 1 lines ("" has one).
    for (i32 begin = 0; begin <= length; across += step) {
        const bool pastBottom = run.turned ? run.x + across > drawer.window.right
                                           : run.y + across > drawer.window.bottom;
        if (pastBottom) break;
        i32 end = begin;
        while (end < length && CharOf(chars, end) != kLineBreakChar) ++end;
        // Only centred lines need their width.
        const i64 pen = run.u + (run.centre ? (i64(run.blockWidth) - TextRunWidth(*run.font, text, begin, end)) / 2 : 0);
        drawer.Line(chars, begin, end, pen, across);
        begin = end + 1;
    }
}
