// Faces of window parts: the two-tone faces split in two, the title bar and the panel
// with their colour-id gradients, and the frame with shaded corners.
//
// The title bar, panel and shaded-corner styles have parts of fixed height (a 13-row
// gradient, 5 bottom rows, side columns 13 rows long); on a box shorter than those parts
// they stay inside the box's rows.
#include "graphics/boxes/box_styles.h"

void PaintTwoToneRows(tBoxPainter& p) {
    const i64 h = p.Height();
    if (h < 4) return;
    const i64 k = (h - 4) / 2;
    const i64 m = p.y0 + k;
    const u8 s8 = p.Slot(8);
    p.Row(p.y0, p.x0 + 1, p.x1 - 1, s8);
    p.Fill(p.x0, p.y0 + 1, p.x1, m, s8);
    p.Pixel(p.x0, m + 1, s8);
    p.Pixel(p.x1, m + 1, s8);
    p.Row(m + 1, p.x0 + 1, p.x1 - 1, p.Slot(6));
    const i64 r = p.y1 - (h - 4 - k) - 1;
    p.Row(r, p.x0 + 1, p.x1 - 1, p.Slot(9));
    const u8 s7 = p.Slot(7);
    p.Pixel(p.x0, r, s7);
    p.Pixel(p.x1, r, s7);
    p.Fill(p.x0, r + 1, p.x1, p.y1 - 1, s7);
    p.Row(p.y1, p.x0 + 1, p.x1 - 1, s7);
}

void PaintTwoToneColumns(tBoxPainter& p) {
    const i64 w = p.Width();
    if (w < 4 || p.Height() < 2) return;
    const i64 k = (w - 4) / 2;
    const i64 c = p.x0 + k;
    const u8 s8 = p.Slot(8);
    p.Column(p.x0, p.y0 + 1, p.y1 - 1, s8);
    p.Fill(p.x0 + 1, p.y0, c, p.y1, s8);
    p.Pixel(c + 1, p.y0, s8);
    p.Pixel(c + 1, p.y1, s8);
    p.Column(c + 1, p.y0 + 1, p.y1 - 1, p.Slot(6));
    const i64 d = p.x1 - (w - 4 - k);
    p.Column(d - 1, p.y0 + 1, p.y1 - 1, p.Slot(9));
    const u8 s7 = p.Slot(7);
    p.Pixel(d - 1, p.y0, s7);
    p.Pixel(d - 1, p.y1, s7);
    p.Fill(d, p.y0, p.x1 - 1, p.y1, s7);
    p.Column(p.x1, p.y0 + 1, p.y1 - 1, s7);
}

namespace {

// Row y of the box (nothing for a row outside it) in colour id `id`.
void BoxRow(tBoxPainter& p, i64 y, u32 id) {
    if (y < p.y0 || y > p.y1) return;
    p.Row(y, p.x0, p.x1, p.Id(id));
}

// Gradient rows: `topCount` rows from the top in ids topFirstId.., the middle rows in
// `middleId`, and the `bottomIds` rows ending on row `bottomEnd`, from top to bottom.
void PaintGradient(tBoxPainter& p, u32 topFirstId, i64 topCount, u32 middleId,
                   const u32* bottomIds, i64 bottomCount, i64 bottomEnd) {
    for (i64 k = 0; k < topCount && k <= p.y1 - p.y0; ++k)
        BoxRow(p, p.y0 + k, topFirstId + u32(k));
    const i64 middleLast = bottomEnd - bottomCount;
    if (p.y0 + topCount <= middleLast) {
        p.Fill(p.x0, p.y0 + topCount, p.x1, middleLast, p.Id(middleId));
    }
    // On a short box the top gradient keeps its rows.
    for (i64 k = 0; k < bottomCount; ++k) {
        const i64 y = bottomEnd - bottomCount + 1 + k;
        if (y >= p.y0 + topCount) BoxRow(p, y, bottomIds[k]);
    }
}

// The frame of the window parts, in this order: the top row and the side columns from
// the top down to row y0 + split in `topId`, the bottom row in `bottomId`, then the side
// columns from row y0 + split to the bottom in `lowerId` (over the bottom row's ends).
// Columns stay inside the box's rows.
void PaintPartFrame(tBoxPainter& p, u32 topId, i64 split, u32 bottomId, u32 lowerId, bool left,
                    bool right) {
    const u8 top = p.Id(topId);
    p.Row(p.y0, p.x0, p.x1, top);
    const i64 splitRow = p.NotBelow(p.y0 + split);
    if (left) p.Column(p.x0, p.y0, splitRow, top);
    if (right) p.Column(p.x1, p.y0, splitRow, top);
    p.Row(p.y1, p.x0, p.x1, p.Id(bottomId));
    if (p.y0 + split > p.y1) return;
    const u8 lower = p.Id(lowerId);
    if (left) p.Column(p.x0, p.y0 + split, p.y1, lower);
    if (right) p.Column(p.x1, p.y0 + split, p.y1, lower);
}

} // namespace

// 28 framed on both sides, 29 without the right column, 30 without the left.
void PaintTitleBar(tBoxPainter& p, i32 style) {
    constexpr u32 kBottom[3] = {141, 142, 143};
    PaintGradient(p, 127, 13, 140, kBottom, 3, p.y1 - 1);
    PaintPartFrame(p, 117, 12, 125, 145, style != 30, style != 29);
}

namespace {

// Style 32's corners: the pixel named and the one right of it, in the two colour ids.
struct tCornerPair {
    bool right;  // at x1 - 1 (else x0)
    bool bottom; // counted from y1 (else from y0)
    i64 dy;      // rows inward
    u32 first, second;
};
constexpr tCornerPair kPanelCorners[8] = {
    {false, false, 0, 179, 180}, {false, false, 1, 182, 181}, {true, false, 0, 183, 184},
    {true, false, 1, 186, 185},  {false, true, 1, 191, 192},  {false, true, 0, 194, 193},
    {true, true, 1, 187, 188},   {true, true, 0, 190, 189},
};

} // namespace

void PaintPanel(tBoxPainter& p, bool framed) {
    constexpr u32 kBottom[5] = {112, 113, 114, 115, 116};
    PaintGradient(p, 101, 10, 111, kBottom, 5, p.y1);
    if (!framed) return;
    PaintPartFrame(p, 117, 9, 125, 145, true, true);
    // Two pixels at each corner, written into the bitmap like the rows.
    for (const tCornerPair& c : kPanelCorners) {
        const i64 x = c.right ? p.x1 - 1 : p.x0;
        const i64 y = c.bottom ? p.y1 - c.dy : p.y0 + c.dy;
        p.Raw(x, y, p.Id(c.first));
        p.Raw(x + 1, y, p.Id(c.second));
    }
}

void PaintShadedCornerFrame(tBoxPainter& p) {
    PaintPartFrame(p, 219, 12, 220, 220, true, true);
    struct tCorner {
        bool right, bottom;
        i64 dx, dy; // inward
        u32 id;
    };
    constexpr tCorner kCorners[16] = {
        {false, false, 0, 0, 147}, {false, false, 1, 0, 148}, {false, false, 0, 1, 149},
        {false, false, 1, 1, 150}, {true, false, 1, 0, 151},  {true, false, 0, 0, 152},
        {true, false, 1, 1, 154},  {true, false, 0, 1, 153},  {false, true, 0, 1, 159},
        {false, true, 1, 1, 160},  {false, true, 0, 0, 162},  {false, true, 1, 0, 161},
        {true, true, 1, 1, 155},   {true, true, 0, 1, 156},   {true, true, 1, 0, 158},
        {true, true, 0, 0, 157},
    };
    for (const tCorner& c : kCorners) {
        const i64 x = c.right ? p.x1 - c.dx : p.x0 + c.dx;
        const i64 y = c.bottom ? p.y1 - c.dy : p.y0 + c.dy;
        p.Pixel(x, y, p.Id(c.id));
    }
}
