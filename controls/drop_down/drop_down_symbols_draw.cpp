/*
 * Draws the picker's two faces: the open grid, and the symbol in the closed box. Both set a clip
 * before drawing and take their images from symbolGroup. The grid relies on its rectangle having
 * been placed beforehand and draws nothing while the width or height is 0.
 */
#include "controls/drop_down/drop_down_symbols.h"

#include "controls/drop_down/drop_look.h"
#include "graphics/blit/image_lookup.h"
#include "graphics/images/image_group.h"
#include "kernel/interrupt.h"

namespace {

// The cells' distance apart, and where the first one starts inside the grid.
constexpr i32 kCellGap = 4;
constexpr i32 kFirstCellInset = 6;

} // namespace

void tDropDownSymbols::DrawOpenList(u8) {
    if (gridWidth == 0 || gridHeight == 0) return;
    tGraphicStream& g = *stream;
    const i32 x0 = gridLeft, y0 = gridTop;
    const i32 x1 = x0 + gridWidth - 1, y1 = y0 + gridHeight - 1;
    g.SaveState();
    SetDropClip(g, x0, y0, x1, y1);
    g.DrawBox(x0, y0, x1, y1, kDropBoxDoubleFrame);
    g.SetImageGroup(i32(symbolGroup));
    const i32 stepX = cellWidth + kCellGap, stepY = cellHeight + kCellGap;
    for (i32 r = 0; r < rows; ++r) {
        for (i32 c = 0; c < columns; ++c) {
            const i32 x = x0 + kFirstCellInset + c * stepX;
            const i32 y = y0 + kFirstCellInset + r * stepY;
            const bool current = r == row && c == column;
            // The surround reaches 4 pixels past the image. With cellWidth 16 the first image
            // starts 6 pixels in, its surround covers 2 to 25, and the next image starts at 26,
            // untouched.
            const i32 bx0 = x - 4, by0 = y - 4, bx1 = x + cellWidth + 3, by1 = y + cellHeight + 3;
            if (current) g.DrawBox(bx0, by0, bx1, by1, kDropBoxFill);
            g.DrawImage(x, y, i32(*cells.At(u32(r) * u32(columns) + u32(c))), false, false);
            // Drawn after the image so that the dots lie over it; the fill above goes under it.
            if (current && showCursor) {
                g.SetSchemeColor(0, i32(kDropFocus));
                g.DrawBox(bx0, by0, bx1, by1, kDropBoxDotScreen);
            }
        }
        PreemptionPoint();
    }
    g.RestoreState();
}

void tDropDownSymbols::DrawValue(i32 boxTop, i32 centreY, i32 valueLeft, u8) {
    if (!HasCells()) return;
    tGraphicStream& g = *stream;
    const i32 valueRight = right - kDropButtonWidth;
    if (!SetDropClip(g, valueLeft, boxTop + 2, valueRight, bottom - 2)) return;
    // The arrow keys change symbol while the grid is open, so the box shows the one Exit would
    // restore.
    const u32 shown = editMode ? savedSymbol : symbol;
    tImageToDraw image;
    if (!LookUpImage(ImageGroupAt(symbolGroup), i32(shown), image) || !image.bitmap) return;
    const i32 w = image.bitmap->width, h = image.bitmap->height;
    g.SetImageGroup(i32(symbolGroup));
    g.DrawImage(valueLeft + (valueRight - valueLeft + 1 - w) / 2, centreY - h / 2, i32(shown), false, false);
}
