// Where something is drawn on the LCD of a harness unit: the smallest box, inside a region,
// holding every pixel whose grey differs from the face (the background's grey).
#pragma once

#include "tests/support/picture_difference.h"
#include "tests/support/unit_harness.h"

inline tDifferingBox InkBox(const tUnitHarness& unit, u8 face, int left, int top, int right,
                            int bottom) {
    tDifferingBox box{right + 1, bottom + 1, left - 1, top - 1};
    bool any = false;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (unit.LcdPixel(x, y) == face) continue;
            if (!any) box = {x, y, x, y};
            any = true;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// The darkest grey inside a region.
inline u8 DarkestGrey(const tUnitHarness& unit, int left, int top, int right, int bottom) {
    u8 darkest = 15;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            darkest = std::min(darkest, unit.LcdPixel(x, y));
    return darkest;
}

// ---- Texts drawn on the LCD ----------------------------------------------------------------
// A text as DrawText draws it from an anchor: its glyph pixels (ink) and, with kTextHalo,
// the pixels of the halo around them; found on the LCD only where every one of those shows
// its grey, so a text another was drawn over is not found whole.

#include "graphics/canvas/font_table.h"
#include "graphics/fonts/font_records.h"
#include "graphics/text/pen_step.h"
#include "graphics/text/text_chars.h"
#include "graphics/text/text_extent.h"
#include "graphics/text/text_flags.h"
#include "graphics/text/text_ink.h"
#include "graphics/text/text_layout.h"
#include "lib/math/geometry_rect.h"
#include "lib/text/string.h"

#include <algorithm>
#include <utility>
#include <vector>

struct tTextPattern {
    struct tCell {
        int dx, dy; // from the anchor
        bool ink;   // a glyph pixel; else a halo pixel
    };
    std::vector<tCell> cells;
    tRect box{1, 1, 0, 0}; // of the cells, from the anchor
};

// The cells of a one-line text drawn at (0, 0) with `flags` in the font of `fontId`.
inline tTextPattern TextPattern(i32 fontId, const tString& text, u32 flags) {
    tTextPattern p;
    const tFont* font = FontTableEntry(fontId);
    if (!font) return p;
    tTextSize size;
    GetTextExtent(font, text, size);
    const tTextPlacement at = PlaceTextBlock(*font, size, flags);
    std::vector<std::pair<int, int>> ink, halo;
    auto bit = [&](const u8* bits, u32 pitch, int r, int c) {
        const u32 i = u32(r) * pitch + u32(c);
        return ((bits[i / 8] >> (7 - i % 8)) & 1) != 0;
    };
    i64 pen = at.u;
    for (i32 i = 0; i < text.Length(); ++i) {
        const tGlyphStep g = GlyphStep(*font, text.CharAt(i));
        if (g.glyph) {
            const tGlyph& gl = *g.glyph;
            const int left = int(pen), top = int(at.v + gl.top);
            const u8* bits = font->bitmaps + gl.bitmap;
            for (int r = 0; r < gl.rows; ++r)
                for (int c = 0; c < gl.width; ++c)
                    if (bit(bits, gl.pitch, r, c)) ink.push_back({left + c, top + r});
            if (flags & kTextHalo) {
                const u8* hb = bits + u32(gl.rows) * gl.pitch / 8;
                for (int r = 0; r < gl.rows + 2 * font->halo; ++r)
                    for (int c = 0; c < gl.width + 2 * font->halo; ++c)
                        if (bit(hb, gl.haloPitch, r, c)) halo.push_back({left + c - font->halo, top + r - font->halo});
            }
        }
        pen += g.step;
    }
    std::sort(ink.begin(), ink.end());
    std::sort(halo.begin(), halo.end());
    halo.erase(std::unique(halo.begin(), halo.end()), halo.end());
    bool any = false;
    auto add = [&](int x, int y, bool isInk) {
        p.cells.push_back({x, y, isInk});
        if (!any) p.box = {x, y, x, y};
        any = true;
        p.box.Extend(x, y);
    };
    for (auto [x, y] : ink) add(x, y, true);
    for (auto [x, y] : halo)
        if (!std::binary_search(ink.begin(), ink.end(), std::pair<int, int>{x, y})) add(x, y, false);
    return p;
}

// Whether the text drawn from the anchor shows whole: every glyph pixel `ink`, every halo
// pixel `halo`.
inline bool TextWholeAt(const tUnitHarness& unit, const tTextPattern& p, int x, int y, u8 ink, u8 halo) {
    if (p.cells.empty()) return false;
    for (const tTextPattern::tCell& c : p.cells) {
        const int px = x + c.dx, py = y + c.dy;
        if (px < 0 || py < 0 || px >= 480 || py >= 480) return false;
        if (unit.LcdPixel(px, py) != (c.ink ? ink : halo)) return false;
    }
    return true;
}

// The LCD box of the text where it shows whole with its anchor inside `anchors` (searched
// row by row); invalid when it shows whole nowhere there.
inline tRect FindWholeText(const tUnitHarness& unit, i32 font, const char* text, u32 flags, u8 ink, u8 halo,
                           const tRect& anchors) {
    const tTextPattern p = TextPattern(font, tString(text), flags);
    for (int y = anchors.top; y <= anchors.bottom; ++y)
        for (int x = anchors.left; x <= anchors.right; ++x)
            if (TextWholeAt(unit, p, x, y, ink, halo))
                return tRect{x + p.box.left, y + p.box.top, x + p.box.right, y + p.box.bottom};
    return tRect{1, 1, 0, 0};
}

// The share of the text's glyph pixels, drawn from the anchor, that show `ink`, leaving out
// those inside `others` (what other texts cover): near 0 where the text was left out, near
// 1 where it is drawn, whole or under something.
inline double TextInkShare(const tUnitHarness& unit, i32 font, const char* text, u32 flags, int x, int y, u8 ink,
                           const std::vector<tRect>& others) {
    const tTextPattern p = TextPattern(font, tString(text), flags);
    int counted = 0, inked = 0;
    for (const tTextPattern::tCell& c : p.cells) {
        if (!c.ink) continue;
        const int px = x + c.dx, py = y + c.dy;
        if (px < 0 || py < 0 || px >= 480 || py >= 480) continue;
        bool covered = false;
        for (const tRect& o : others) covered = covered || o.Contains(px, py);
        if (covered) continue;
        ++counted;
        inked += unit.LcdPixel(px, py) == ink;
    }
    return counted ? double(inked) / counted : 0.0;
}
