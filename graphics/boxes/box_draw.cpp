// DrawBox: the style dispatch, and the state kept in a copy of DrawBox's own.
#include "graphics/boxes/box_styles.h"

#include <cstring>

void tCanvas::DrawBox(i32 x0, i32 y0, i32 x1, i32 y1, i32 style, u32 /*extra*/) {
    if (style == 0) { // the plain fill, the most common box, changes no slot
        FillTargetRect(tPixelTarget::Of(*this), x0, y0, x1, y1, Slot(kSlotFill));
        return;
    }
    // Not SaveState: the stack may be full. The styles change only colour slots (slot 0
    // as they go), so the slots are what is kept; a copy of the whole state would also
    // count a reference on the current image for every box.
    u8 kept[kColorSlotCount];
    std::memcpy(kept, state_.slots, sizeof kept);
    tBoxPainter painter(*this, tPixelTarget::Of(*this), x0, y0, x1, y1);
    PaintBoxStyle(painter, style);
    std::memcpy(state_.slots, kept, sizeof kept);
}

void PaintBoxStyle(tBoxPainter& p, i32 style) {
    if (style < 0) return; // no style of that number
    if (style >= kBoxStyleCount) style = 0;
    switch (style) {
    case 0:
        p.Fill(p.x0, p.y0, p.x1, p.y1, p.Slot(5));
        break;
    case 2:
        p.Fill(p.x0, p.y0, p.x1, p.y1, p.Slot(11));
        break;
    case 3:
        p.Fill(p.x0, p.y0, p.x1, p.y1, p.Slot(13));
        break;
    case 4: case 5: case 6: case 7:
        PaintSunkenFrame(p, style);
        break;
    case 8: case 9: case 10: case 11:
        PaintRaisedFrame(p, style);
        break;
    case 12:
        PaintEtchedFrame(p);
        break;
    case 13:
        PaintTiles(p);
        break;
    case 14:
    case 15:
        PaintOutline(p, style == 15);
        break;
    case 16: case 17: case 18: case 19: case 20: case 21:
        PaintFlatFrame(p, style);
        break;
    case 22:
        p.Fill(p.x0 + 1, p.y0 + 1, p.x1 - 1, p.y1 - 1, p.Slot(5));
        PaintOutline(p, false);
        break;
    case 23:
        PaintTwoToneRows(p);
        break;
    case 24:
        PaintTwoToneColumns(p);
        break;
    case 25:
        PaintBevel(p);
        break;
    case 26:
        PaintDoubleFrame(p);
        break;
    case 28: case 29: case 30:
        PaintTitleBar(p, style);
        break;
    case 31:
    case 32:
        PaintPanel(p, style == 32);
        break;
    case 33:
        PaintShadedCornerFrame(p);
        break;
    case 34:
    case 35:
        PaintRule(p, style == 35);
        break;
    case 36:
        PaintCutCorners(p);
        break;
    case 37:
        PaintDotScreen(p);
        break;
    default: // 1 and 27
        break;
    }
}
