#include "drawing_sheet.h"

#include "graphics/images/raw_image.h"

#include <vector>

namespace {

// Image indices of group 0 (graphics/images/art/manifest.txt).
constexpr i32 kArrowUp = 14;
constexpr i32 kArrowDown = 15;
constexpr i32 kArrowRight = 16;
constexpr i32 kArrowLeft = 17;
constexpr i32 kCheckBox = 28;
constexpr i32 kCheckBoxTicked = 29;
constexpr i32 kRadio = 34;
constexpr i32 kRadioSelected = 35;

// Frames the cell of w x h at (x, y) and makes its inside the clip rectangle, filled with
// `face`; returns nothing, the caller draws from SheetInner*.
void OpenCell(tCanvas& c, i32 x, i32 y, i32 w, i32 h, u8 face) {
    c.SetClipRect(0, 0, c.Width() - 1, c.Height() - 1);
    c.SetColorSlot(kSlotDraw, kSheetFrame);
    c.DrawBox(x, y, x + w - 1, y + h - 1, 14);
    c.FillRectBounds(x + 1, y + 1, x + w - 2, y + h - 2, face, 0);
    c.SetClipRect(x + 1, y + 1, x + w - 2, y + h - 2);
    c.SetColorSlot(kSlotDraw, kSheetInk);
    c.SetColorSlot(kSlotFill, kSheetFill);
}

void OpenGridCell(tCanvas& c, i32 row, i32 column, u8 face = kSheetFace) {
    OpenCell(c, SheetCellLeft(column), SheetCellTop(row), kSheetCell, kSheetCell, face);
}

// Row 0 ------------------------------------------------------------------------------

void LinesDown(tCanvas& c) {
    OpenGridCell(c, 0, 0);
    const i32 l = SheetInnerLeft(0), t = SheetInnerTop(0);
    for (i32 s = 0; s < 4; ++s) {
        c.DrawLine(l + 4, t + 6 + 12 * s, l + 100, t + 18 + 12 * s, s, true, 0);
        c.DrawLine(l + 8 + 24 * s, t + 58, l + 20 + 24 * s, t + 100, s, true, 0);
    }
}

void LinesUpAndClipped(tCanvas& c) {
    OpenGridCell(c, 0, 1);
    const i32 l = SheetInnerLeft(1), t = SheetInnerTop(0);
    for (i32 s = 0; s < 4; ++s) {
        // Shallow upward lines through the left and right clip edges.
        c.DrawLine(l - 20, t + 30 + 12 * s, l + 124, t + 6 + 12 * s, s, true, 0);
        // Steep upward lines from below the clip's bottom edge.
        c.DrawLine(l + 8 + 24 * s, t + 124, l + 20 + 24 * s, t + 62, s, true, 0);
    }
}

void FillingLines(tCanvas& c) {
    OpenGridCell(c, 0, 2);
    const i32 l = SheetInnerLeft(2), t = SheetInnerTop(0);
    c.SetColorSlot(kSlotDraw, kSheetFill);
    c.SetClipRect(l, t, l + 51, t + 104);
    c.DrawLine(l + 12, t + 16, l + 40, t + 88, 6, true, 0); // fills left of the line
    c.SetClipRect(l + 53, t, l + 104, t + 104);
    c.DrawLine(l + 92, t + 88, l + 64, t + 16, 6, true, 0); // upward: fills right
}

void Dashes(tCanvas& c) {
    OpenGridCell(c, 0, 3);
    const i32 l = SheetInnerLeft(3), t = SheetInnerTop(0);
    c.SetColorSlot(kSlotDashGap, 1); // gaps leave the face
    c.SetDashPattern(0b1100, 4);
    c.DrawLine(l + 4, t + 6, l + 100, t + 6, 4, true, 0);
    c.SetColorSlot(kSlotDashGap, kSheetDashGap);
    c.SetDashPattern(0b1100, 4);
    c.DrawLine(l + 4, t + 12, l + 100, t + 12, 4, true, 0);
    c.SetDashPattern(0b111111000, 9);
    c.DrawLine(l + 4, t + 18, l + 100, t + 18, 4, true, 0);
    c.SetColorSlot(kSlotDashGap, 1);
    c.SetDashPattern(0xFFF, 40); // a long pattern: an on-run of 12
    c.DrawLine(l + 4, t + 24, l + 100, t + 24, 4, true, 0);
    // A dashed square, the pattern running on from side to side.
    c.SetDashPattern(0b11110000, 8);
    const i32 x0 = l + 10, y0 = t + 34, x1 = l + 60, y1 = t + 84;
    c.DrawLine(x0, y0, x1, y0, 4, true, 0);
    c.DrawLine(x1, y0, x1, y1, 4, true, 0);
    c.DrawLine(x1, y1, x0, y1, 4, true, 0);
    c.DrawLine(x0, y1, x0, y0, 4, true, 0);
    c.SetColorSlot(kSlotDashGap, kSheetDashGap);
    c.SetDashPattern(0b1110, 4);
    c.DrawLine(l + 70, t + 34, l + 100, t + 100, 4, true, 0);
}

// Row 1 ------------------------------------------------------------------------------

void Rings(tCanvas& c) {
    OpenGridCell(c, 1, 0);
    const i32 l = SheetInnerLeft(0), t = SheetInnerTop(1);
    for (i32 s = 0; s < 3; ++s) {
        c.DrawCircle(l + 18 + 34 * s, t + 20, 15, s);
        c.DrawEllipse(l + 18 + 34 * s, t + 84, 16, 10, s);
    }
    c.DrawCircle(l + 30, t + 52, 0, 0); // radius 0: the centre
    c.DrawEllipse(l + 52, t + 52, 0, 0, 0);
    c.DrawEllipse(l + 74, t + 52, 12, 0, 0); // a flat ellipse: a line
}

void Filled(tCanvas& c) {
    OpenGridCell(c, 1, 1);
    const i32 l = SheetInnerLeft(1), t = SheetInnerTop(1);
    for (i32 s = 0; s < 3; ++s) {
        c.DrawCircle(l + 18 + 34 * s, t + 20, 15, 3 + s);  // disc; with ring; with 2-pixel ring
        c.DrawEllipse(l + 18 + 34 * s, t + 84, 16, 10, 3 + s); // filled; with outline; outline in 5
    }
    c.DrawCircle(l + 52, t + 52, 12, 0); // across the others' bounds: only its own pixels
}

void OutsideCircle(tCanvas& c) {
    OpenGridCell(c, 1, 2);
    const i32 l = SheetInnerLeft(2), t = SheetInnerTop(1);
    c.DrawCircle(l + 80, t + 48, 36, 6); // crosses the right edge
}

void OutsideEllipse(tCanvas& c) {
    OpenGridCell(c, 1, 3);
    const i32 l = SheetInnerLeft(3), t = SheetInnerTop(1);
    // Outside fills cover their whole clip: each case gets a part of the cell.
    c.SetClipRect(l, t, l + 104, t + 40);
    c.DrawCircle(l + 52, t + 20, 14, 7);
    c.SetClipRect(l, t + 44, l + 104, t + 104);
    c.DrawEllipse(l + 52, t + 90, 44, 24, 6); // crosses the bottom edge
}

// Row 2 ------------------------------------------------------------------------------

void Boxes(tCanvas& c) {
    OpenCell(c, SheetCellLeft(0), SheetCellTop(2), 4 * kSheetCell + 3 * kSheetGap, kSheetCell,
             kSheetBoxFace);
    for (u32 s = 0; s < kColorSlotCount; ++s) c.SetColorSlot(i32(s), kSheetBoxSlots[s]);
    c.SelectImageGroup(0);
    c.SelectImage(0); // the scroll track's tile, for style 13
    for (i32 style = 0; style <= 38; ++style) {
        const i32 x = SheetBoxLeft(style), y = SheetBoxTop(style);
        c.DrawBox(x, y, x + kSheetBoxWidth - 1, y + kSheetBoxHeight - 1, style);
    }
}

// Row 3 ------------------------------------------------------------------------------

void Triangles(tCanvas& c) {
    OpenGridCell(c, 3, 0);
    const i32 l = SheetInnerLeft(0), t = SheetInnerTop(3);
    const i16 pointer[6] = {0, -14, 11, 10, -11, 10};
    const struct {
        i32 style, degrees, scale, x, y;
    } cases[] = {{0, 0, 1, 18, 20}, {1, 30, 1, 52, 20}, {2, 90, 1, 86, 20},
                 {3, 180, 1, 18, 56}, {4, 45, 1, 52, 56}, {2, 200, 2, 86, 62},
                 {3, 0, 2, 30, 104}, {0, 270, 0, 0, 0}};
    for (const auto& k : cases) {
        const i16 origin[2] = {i16(l + k.x), i16(t + k.y)};
        if (k.scale == 0) {
            // Scale 0 takes the points as they are: a triangle at the cell's right bottom.
            const i16 plain[6] = {i16(l + 70), i16(t + 100), i16(l + 100), i16(t + 80),
                                  i16(l + 100), i16(t + 100)};
            c.DrawRotatedTriangle(plain, 3, k.degrees, 0, origin);
        } else {
            c.DrawRotatedTriangle(pointer, k.style, k.degrees, k.scale, origin);
        }
    }
}

void Halos(tCanvas& c) {
    OpenGridCell(c, 3, 1, 8);
    const i32 l = SheetInnerLeft(1), t = SheetInnerTop(3);
    c.SetColorSlot(kSlotHalo, kSheetHalo);
    c.SelectImageGroup(0);
    const i32 images[] = {kCheckBox, kCheckBoxTicked, kRadio, kRadioSelected};
    for (i32 k = 0; k < 4; ++k) {
        c.DrawImage(l + 4 + 26 * k, t + 6, images[k], false, true);
        c.DrawImage(l + 4 + 26 * k, t + 36, images[k], false, false);
    }
    const i32 arrows[] = {kArrowUp, kArrowDown, kArrowRight, kArrowLeft};
    for (i32 k = 0; k < 4; ++k) {
        c.DrawImage(l + 6 + 26 * k, t + 70, arrows[k], false, true);
        c.DrawImage(l + 6 + 26 * k, t + 90, arrows[k], false, false);
    }
}

void Transparency(tCanvas& c) {
    OpenGridCell(c, 3, 2);
    const i32 l = SheetInnerLeft(2), t = SheetInnerTop(3);
    for (i32 x = l; x <= l + 104; x += 6) c.FillRectBounds(x, t, x + 2, t + 104, 4, 0);
    c.SelectImageGroup(0);
    c.DrawImage(l + 6, t + 6, kCheckBoxTicked, false, false);
    c.DrawImage(l + 40, t + 10, kRadioSelected, false, false);
    c.DrawImage(l + 70, t + 12, kArrowDown, false, false);
    // The radio at three times its size; its transparent pixels skipped too.
    c.SelectImage(kRadioSelected);
    if (const tByteMatrix* radio = c.CurrentImage())
        c.DrawBitmapScaled(0, 0, 13, 13, l + 10, t + 40, 39, 39, *radio);
    // Partly above and left of the clip: the cut part is skipped in the source too.
    c.DrawImage(l - 11, t + 84, kCheckBox, false, false);
    c.DrawImage(l + 94, t + 84, kCheckBox, false, false);
}

void RawImages(tCanvas& c) {
    OpenGridCell(c, 3, 3);
    const i32 l = SheetInnerLeft(3), t = SheetInnerTop(3);
    // A ramp of the 16 greys (palette indices 16 + g), 6 pixels a step, with a ring of 255
    // (transparent) and a cross of 254 (slot 0) in the transparent form.
    constexpr i32 w = 48, h = 40;
    std::vector<u8> pixels(size_t(w * h));
    for (i32 y = 0; y < h; ++y)
        for (i32 x = 0; x < w; ++x) {
            const i32 dx = x - w / 2, dy = y - h / 2;
            const i32 d2 = dx * dx + dy * dy;
            u8 v = u8(16 + (x * 16) / w);
            if (d2 >= 100 && d2 < 196) v = 255;
            if (dx == 0 || dy == 0) v = 254;
            pixels[size_t(y * w + x)] = v;
        }
    c.DrawRawImage(l + 4, t + 6, pixels.data(), w, h, false);
    c.DrawRawImage(l + 53, t + 6, pixels.data(), w, h, true);
    // The ticked check box as it is and shrunk by 2 and by 4 (its value 1 copied as grey 1).
    c.SelectImageGroup(0);
    c.SelectImage(kCheckBoxTicked);
    if (const tByteMatrix* tick = c.CurrentImage()) {
        c.DrawBitmapShrunk(l + 10, t + 60, *tick, 1);
        c.DrawBitmapShrunk(l + 40, t + 60, *tick, 2);
        c.DrawBitmapShrunk(l + 60, t + 60, *tick, 4);
    }
}

} // namespace

void DrawTestSheet(tCanvas& c) {
    c.SetClipRect(0, 0, c.Width() - 1, c.Height() - 1);
    c.FillRectBounds(0, 0, c.Width() - 1, c.Height() - 1, kSheetGround, 0);
    LinesDown(c);
    LinesUpAndClipped(c);
    FillingLines(c);
    Dashes(c);
    Rings(c);
    Filled(c);
    OutsideCircle(c);
    OutsideEllipse(c);
    Boxes(c);
    Triangles(c);
    Halos(c);
    Transparency(c);
    RawImages(c);
    c.SelectImageGroup(0);
    c.DrawImageWrapped(470, 470, kCheckBoxTicked);
    c.SetClipRect(0, 0, c.Width() - 1, c.Height() - 1);
}
