// Outline box styles: the slot-0 outlines, the colour-id rules and cut corners, and the
// dot screen.
#include "graphics/boxes/box_styles.h"

#include <algorithm>

void PaintOutline(tBoxPainter& p, bool twice) {
    const u8 value = p.Slot(0);
    p.Row(p.y0, p.x0, p.x1, value);
    if (p.y0 + 1 < p.y1) {
        p.Column(p.x0, p.y0 + 1, p.y1 - 1, value);
        p.Column(p.x1, p.y0 + 1, p.y1 - 1, value);
    }
    p.Row(p.y1, p.x0, p.x1, value);
    if (!twice) return;
    p.Row(p.y0 + 1, p.x0 + 1, p.x1 - 1, value);
    if (p.y0 + 2 < p.y1 - 1) {
        p.Column(p.x0 + 1, p.y0 + 2, p.y1 - 2, value);
        p.Column(p.x1 - 1, p.y0 + 2, p.y1 - 2, value);
    }
    p.Row(p.y1 - 1, p.x0 + 1, p.x1 - 1, value);
}

void PaintRule(tBoxPainter& p, bool both) {
    const u8 edge = p.Id(123);
    p.Row(p.y0, p.x0, p.x1, edge);
    p.Column(p.x1, p.y0, p.y1, edge);
    p.Row(p.y1, p.x0, p.x1, edge);
    p.Column(p.x0, p.y0, p.y1, edge);
    const u8 inner = p.Id(146);
    p.Row(p.y0 + 1, p.x0, p.x1, inner);
    p.Column(p.x0 + 1, p.y0, p.y1, inner);
    if (!both) return;
    p.Column(p.x1 - 1, p.y0, p.y1, inner);
    p.Row(p.y1 - 1, p.x0, p.x1, inner);
}

void PaintCutCorners(tBoxPainter& p) {
    const u8 value = p.Id(221);
    p.Row(p.y0, p.x0 + 4, p.x1 - 4, value);
    p.Column(p.x0, p.y0 + 4, p.y1 - 4, value);
    p.Column(p.x1, p.y0 + 4, p.y1 - 4, value);
    p.Row(p.y1, p.x0 + 4, p.x1 - 4, value);
    // The top-left corner's pixels as (inward from the side, inward from the top).
    constexpr i64 kCorner[4][2] = {{2, 1}, {3, 1}, {1, 2}, {1, 3}};
    for (const auto& c : kCorner) {
        p.Pixel(p.x0 + c[0], p.y0 + c[1], value);
        p.Pixel(p.x1 - c[0], p.y0 + c[1], value);
        p.Pixel(p.x0 + c[0], p.y1 - c[1], value);
        p.Pixel(p.x1 - c[0], p.y1 - c[1], value);
    }
}

// 2 x 2 blocks every 4 pixels on every 4th row, each row's blocks 2 pixels right of the
// row above's. Only the blocks that can meet the clip rectangle are visited.
void PaintDotScreen(tBoxPainter& p) {
    const tClipRect clip = p.Canvas().GetClipRect();
    const u8 value = p.Slot(0);
    // The first row and column index whose block reaches the clip (k >= 0).
    const auto firstStep = [](i64 start, i64 edge) {
        return start + 1 >= edge ? i64(0) : (edge - 1 - start + 3) / 4;
    };
    for (i64 k = firstStep(p.y0, clip.top);; ++k) {
        const i64 y = p.y0 + 4 * k;
        if (y >= p.y1 || y > clip.bottom) break;
        const i64 offset = (k & 1) ? 2 : 0;
        for (i64 j = firstStep(p.x0 + offset, clip.left);; ++j) {
            const i64 x = p.x0 + offset + 4 * j;
            if (x >= p.x1 || x > clip.right) break;
            p.Pixel(x, y, value);
            p.Pixel(x + 1, y, value);
            p.Pixel(x, y + 1, value);
            p.Pixel(x + 1, y + 1, value);
        }
    }
}
