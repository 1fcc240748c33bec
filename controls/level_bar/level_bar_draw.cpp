// The two looks of tVBar: the row of segments and the wedge.
#include "controls/level_bar/level_bar.h"

#include "graphics/canvas/canvas.h"
#include "graphics/colors/color_ids.h"
#include "lib/math/geometry_line.h"

namespace {

inline constexpr i32 kSegmentWidth = 8;
inline constexpr i32 kFilledOutlinedBox = 22;
// The bar's edges keep this far from the control's.
inline constexpr i32 kBarMargin = 4;

// Walks the wedge's slanted edge and draws each row once the walk leaves it, from the
// left edge to the outermost point of the edge in that row.
struct tWedgeWalk {
    const tVBar* bar = nullptr;
    tGraphicStream* stream = nullptr;
    i32 rowLeft = 0;
    i32 row = 0;
    i32 edge = 0;
    bool started = false;

    void DrawRow() const {
        const tLevelColors& pair = bar->WedgeRowColors(bar->WedgeRowLevel(row));
        stream->SetColor(kSlotDraw, ((row - bar->top) & 1) ? pair.second : pair.first);
        stream->DrawHLine(rowLeft, row, edge);
    }

    static i32 Visit(void* context, i32 x, i32 y) {
        auto& walk = *static_cast<tWedgeWalk*>(context);
        if (walk.started && y == walk.row) {
            if (x > walk.edge) walk.edge = x;
            return 0;
        }
        if (walk.started) walk.DrawRow();
        walk.started = true;
        walk.row = y;
        walk.edge = x;
        return 0;
    }
};

} // namespace

void tVBar::DrawSegments() {
    // No segment, or no room between the margins for one.
    if (segmentCount < 1 || height < 2 * kBarMargin + 1) return;
    tGraphicStream* s = Stream();
    const i32 barsLeft = left + (i32(width) - kSegmentWidth * segmentCount) / 2;
    const i32 barsRight = barsLeft + kSegmentWidth * segmentCount - 1;
    const i32 barsBottom = bottom - kBarMargin;
    const i32 rightTop = bottom - (segmentCount - 1) * segmentStep - segmentBase - 3;

    s->SaveState();
    for (i32 k = 1; k <= segmentCount; ++k) {
        const i32 x = barsLeft + (k - 1) * kSegmentWidth;
        const i32 y = rightTop + (segmentCount - k) * segmentStep;
        const tLevelColors& pair = SegmentColors(SegmentLevel(k));
        s->SetColor(kSlotDraw, pair.first);
        s->SetColor(kSlotFill, pair.second);
        s->DrawBox(x, y, x + kSegmentWidth - 1, barsBottom, kFilledOutlinedBox);
        s->SetSchemeColor(kSlotDraw, kColorBarLight);
        s->DrawHLine(x, y, x + kSegmentWidth - 1);
        s->DrawVLine(x, y, barsBottom);
    }
    // The bar's own edges: light over the tallest segment, dark on the right and below.
    s->SetSchemeColor(kSlotDraw, kColorBarLight);
    s->DrawHLine(barsRight - kSegmentWidth + 1, rightTop - 1, barsRight);
    s->SetSchemeColor(kSlotDraw, kColorBarShadow);
    s->DrawVLine(barsRight + 1, rightTop - 1, barsBottom + 1);
    s->DrawHLine(barsLeft, barsBottom + 1, barsRight + 1);
    s->RestoreState();
}

void tVBar::DrawWedge() {
    // A wedge under one pixel high, or whose top row has no pixel, draws nothing.
    if (wedgeHeight < 1 || width < 2 * kBarMargin) return;
    tGraphicStream* s = Stream();
    const i32 x0 = left + kBarMargin;
    const i32 yTop = top + kBarMargin;
    const i32 yBase = bottom - kBarMargin;
    const i32 xTop = right - 3;
    const i32 xBase = left + i32(width) / 2 + 1;

    s->SaveState();
    tWedgeWalk walk;
    walk.bar = this;
    walk.stream = s;
    walk.rowLeft = x0;
    WalkLine(xTop, yTop, xBase, yBase, &walk, &tWedgeWalk::Visit);
    if (walk.started) walk.DrawRow();

    s->SetSchemeColor(kSlotDraw, kColorBarShadow);
    s->DrawLine(xTop, yTop, xBase, yBase, 0, true);
    s->DrawHLine(x0, yBase, xBase);
    s->SetSchemeColor(kSlotDraw, kColorBarLight);
    s->DrawHLine(x0, yTop, xTop);
    s->DrawVLine(x0, yTop, yBase);
    s->RestoreState();
}
