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
#include "graphics/text/text_lines.h"
#include "lib/string.h"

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

    void Line(const tString& text, const tTextLine& line, i64 across) {
        i64 pen = run.u + (run.centre ? (i64(run.blockWidth) - line.width) / 2 : 0);
        for (i32 i = line.begin; i < line.end; ++i) {
            u16 parts[2];
            const i32 n = DrawnParts(text.CharAt(i), parts);
            for (i32 k = 0; k < n; ++k) {
                const tGlyph* g = GlyphOfChar(font, parts[k]);
                if (g && !g->combining && PastTheEnd(pen)) return;
                if (g && g->rows > 0) {
                    const i64 left = g->combining ? pen - font.spacing - g->advance : pen;
                    Glyph(*g, left, across + g->top);
                }
                pen += PenStep(font, parts[k]);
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
    i64 across = run.v;
    i32 next = 0;
    tTextLine line;
    while (NextTextLine(*run.font, text, &next, &line)) {
        const bool pastBottom = run.turned ? run.x + across > drawer.window.right
                                           : run.y + across > drawer.window.bottom;
        if (pastBottom) break;
        drawer.Line(text, line, across);
        across += step;
    }
}
