// Drawing texts in tests: canvases in one background value, the box of the pixels that
// differ from it, and the glyph records of characters.
#pragma once

#include <algorithm>
#include <memory>

#include "graphics/canvas/canvas.h"
#include "graphics/canvas/font_table.h"
#include "graphics/fonts/font_data.h"
#include "graphics/fonts/font_records.h"
#include "tests/graphics/graphics_fixture.h"

struct tInkBox {
    i32 left = 0, top = 0, right = -1, bottom = -1;
    bool Empty() const { return right < left; }
    i32 Width() const { return Empty() ? 0 : right - left + 1; }
    bool operator==(const tInkBox& o) const {
        return (Empty() && o.Empty()) || (left == o.left && top == o.top && right == o.right && bottom == o.bottom);
    }
};

inline std::ostream& operator<<(std::ostream& out, const tInkBox& b) {
    return out << "(" << b.left << ", " << b.top << ") .. (" << b.right << ", " << b.bottom << ")";
}

// The box of pixels not equal to `background` within rows top..bottom (all rows by default).
inline tInkBox InkBox(const tCanvas& canvas, u8 background, i32 top = 0, i32 bottom = 1 << 30) {
    tInkBox box{1 << 30, 1 << 30, -1, -1};
    bottom = std::min(bottom, canvas.Height() - 1);
    for (i32 y = std::max(top, 0); y <= bottom; ++y)
        for (i32 x = 0; x < canvas.Width(); ++x) {
            if (canvas.GetPixel(x, y) == background) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    return box.right < 0 ? tInkBox{} : box;
}

inline const tGlyph& GlyphFor(const tFont& font, u16 c) { return font.glyphs[GlyphIndexOf(c)]; }

class TextDrawTest : public GraphicsTest {
protected:
    // A canvas in `background` with font `fontId` and text colour `ink` (slot 1).
    std::unique_ptr<tCanvas> Canvas(i32 w, i32 h, i32 fontId, u8 background = 0, u8 ink = 9,
                                    bool bpp8 = false) {
        std::unique_ptr<tCanvas> c(MakeCanvas(w, h, bpp8));
        c->FillRectBounds(0, 0, w - 1, h - 1, background, 0);
        c->SelectFont(fontId);
        for (i32 s = 0; s < i32(kColorSlotCount); ++s) c->SetColorSlot(s, u8(s + 2));
        c->SetColorSlot(1, ink);
        return c;
    }
};
