// Sheets of four panels for the line and curve pictures: each panel is a clip rectangle
// of 21 x 24 pixels painted in a background grey, so that what a drawing leaves outside
// its clip shows as black. The same sheet is drawn on 4- and 8-bpp canvases with the
// colours given per depth.
#pragma once

#include "tests/graphics/graphics_fixture.h"

#include <memory>

struct tCanvasDeleter {
    void operator()(tCanvas* c) const { delete c; }
};
using tCanvasPtr = std::unique_ptr<tCanvas, tCanvasDeleter>;

inline constexpr i32 kSheetWidth = 100;
inline constexpr i32 kSheetHeight = 28;
inline constexpr i32 kPanelTop = 2;
inline constexpr i32 kPanelRight = 20;  // from the panel's left edge
inline constexpr i32 kPanelBottom = 25; // absolute

inline i32 PanelLeft(i32 panel) {
    return 2 + 25 * panel;
}

// The colours of one depth: 4 bpp grey levels, 8 bpp palette indices.
struct tSheetColors {
    u8 background;
    u8 draw;
    u8 fill;
    u8 gap;
};
inline constexpr tSheetColors kGreys{2, 15, 8, 5};
inline constexpr tSheetColors kIndices{190, 250, 220, 200};

inline tCanvasPtr MakeSheet(bool bpp8) {
    const tSheetColors& c = bpp8 ? kIndices : kGreys;
    tCanvasPtr canvas(new tCanvas(kSheetWidth, kSheetHeight, false, 0, bpp8));
    for (i32 p = 0; p < 4; ++p)
        canvas->FillRectBounds(PanelLeft(p), kPanelTop, PanelLeft(p) + kPanelRight, kPanelBottom,
                               c.background, 0);
    canvas->SetColorSlot(kSlotDraw, c.draw);
    canvas->SetColorSlot(kSlotFill, c.fill);
    canvas->SetColorSlot(kSlotDashGap, c.gap);
    return canvas;
}

// Selects panel p's clip; returns its left edge.
inline i32 UsePanel(tCanvas& canvas, i32 p) {
    canvas.SetClipRect(PanelLeft(p), kPanelTop, PanelLeft(p) + kPanelRight, kPanelBottom);
    return PanelLeft(p);
}

// The 8-bpp sheet holds the 4-bpp sheet's picture with each grey replaced by its index.
inline void ExpectSameSheet(const tCanvas& grey, const tCanvas& indexed) {
    auto indexOf = [](u8 g) -> u8 {
        if (g == kGreys.background) return kIndices.background;
        if (g == kGreys.draw) return kIndices.draw;
        if (g == kGreys.fill) return kIndices.fill;
        if (g == kGreys.gap) return kIndices.gap;
        return g;
    };
    for (i32 y = 0; y < kSheetHeight; ++y)
        for (i32 x = 0; x < kSheetWidth; ++x)
            ASSERT_EQ(indexed.GetPixel(x, y), indexOf(grey.GetPixel(x, y)))
                << "at (" << x << ", " << y << ")";
}

// A pixel computed by hand: (x, y) holds value.
struct tHandPixel {
    i32 x;
    i32 y;
    u8 grey;
};
