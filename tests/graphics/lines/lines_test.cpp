// Lines: spans, the clip of a segment, the seven line styles and the dash pattern.
#include "lines_sheet.h"
#include "tests/support/golden.h"

#include <climits>
#include <string>
#include <vector>

namespace {

using CanvasLines = GraphicsTest;

// Down, up, steep and clipped, one per panel, all with the clip flag.
void DrawLineSheet(tCanvas& canvas, i32 style) {
    canvas.SetDashPattern(0b1100, 4);
    i32 ox = UsePanel(canvas, 0);
    canvas.DrawLine(ox + 3, 5, ox + 12, 14, style, true, 0);
    ox = UsePanel(canvas, 1);
    canvas.DrawLine(ox + 3, 22, ox + 15, 16, style, true, 0);
    ox = UsePanel(canvas, 2);
    canvas.DrawLine(ox + 8, 4, ox + 11, 22, style, true, 0);
    ox = UsePanel(canvas, 3);
    canvas.DrawLine(ox - 10, 32, ox + 30, -3, style, true, 0);
}

TEST_F(CanvasLines, EachStyleDownUpSteepAndClipped) {
    // Panel 0 runs (5, 5)..(14, 14); panel 1 (30, 22)..(42, 16); panel 2 (60, 4)..(63, 22)
    // (x 60 for y 4..6: the error reaches 0 at the third step); panel 3 clips
    // (67, 32)..(107, -3) to (77, 23)..(97, 6): y0 = -3 + 35 * 30 / 40, y1 = 23 - 20 * 26 / 30.
    const std::vector<tHandPixel> common = {{5, 5, 15}, {14, 14, 15}, {77, 23, 15}, {97, 6, 15},
                                            {76, 24, 0}, {98, 5, 0}};
    const struct {
        i32 style;
        std::vector<tHandPixel> pixels;
    } cases[] = {
        {0, {{6, 5, 2}, {5, 6, 2}, {30, 22, 15}, {42, 16, 15}, {60, 6, 15}, {63, 22, 15}}},
        {1, {{5, 6, 15}, {14, 15, 15}, {5, 4, 2}, {61, 4, 15}, {59, 4, 2}}},
        {2, {{5, 4, 15}, {5, 6, 15}, {5, 7, 2}, {59, 4, 15}, {61, 4, 15}}},
        {3, {{5, 7, 15}, {5, 4, 15}, {5, 3, 2}, {62, 4, 15}, {58, 4, 2}}},
        // Pattern 1100 from bit 0: gap, gap, dash, dash; gaps in slot 17.
        {4, {{6, 6, 5}, {7, 7, 15}, {8, 8, 15}, {9, 9, 5}}},
        // Right of the line; the clip's bottom row stays. Drawn upward (panel 1) it
        // fills to the left.
        {5, {{22, 2, 15}, {4, 2, 2}, {5, 2, 15}, {4, 5, 2}, {13, 14, 2}, {22, 24, 15},
             {22, 25, 2}, {27, 2, 15}, {42, 2, 15}, {43, 2, 2}}},
        {6, {{2, 2, 15}, {6, 2, 2}, {2, 24, 15}, {15, 24, 2}, {2, 25, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style));
        tCanvasPtr grey = MakeSheet(false);
        DrawLineSheet(*grey, c.style);
        std::vector<tHandPixel> pixels = c.pixels;
        if (c.style != 4) pixels.insert(pixels.end(), common.begin(), common.end());
        for (const tHandPixel& p : pixels)
            EXPECT_EQ(grey->GetPixel(p.x, p.y), p.grey) << "(" << p.x << ", " << p.y << ")";
        EXPECT_TRUE(MatchesGolden(*grey, "lines_style" + std::to_string(c.style)));

        tCanvasPtr indexed = MakeSheet(true);
        DrawLineSheet(*indexed, c.style);
        ExpectSameSheet(*grey, *indexed);
        if (c.style == 2 || c.style == 6) {
            EXPECT_TRUE(MatchesGolden(*indexed, "lines_style" + std::to_string(c.style) + "_8bpp"));
        }
    }
}

// A segment lying on a clip edge is inside (edges are inclusive): only ends strictly
// beyond one edge reject it.
TEST_F(CanvasLines, ASegmentOnAClipEdgeDraws) {
    tCanvasPtr canvas(MakeCanvas(8, 60));
    canvas->SetColorSlot(kSlotDraw, 9);
    EXPECT_TRUE(canvas->LineMeetsClip(0, 5, 0, 50));
    i32 x0 = 0, y0 = 5, x1 = 0, y1 = 50;
    EXPECT_TRUE(canvas->ClipLine(x0, y0, x1, y1));
    EXPECT_EQ(y1, 50);
    canvas->DrawLine(0, 5, 0, 50, 0, true, 0);
    for (i32 y = 0; y < 60; ++y)
        EXPECT_EQ(canvas->GetPixel(0, y), (y >= 5 && y <= 50) ? 9 : 0) << y;

    canvas->SetClipRect(2, 3, 6, 40);
    const struct {
        i32 x0, y0, x1, y1;
        bool meets;
    } cases[] = {
        {6, 0, 6, 59, true},   {7, 0, 7, 59, false}, {0, 40, 7, 40, true},
        {0, 41, 7, 45, false}, {1, 3, 1, 9, false},  {1, 2, 2, 2, false},
        {2, 3, 2, 3, true},    {1, 2, 7, 41, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(canvas->LineMeetsClip(c.x0, c.y0, c.x1, c.y1), c.meets)
            << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    }
}

// Products of the clip reach 2^63: (100000 - 0) x 200000 already passes 32 bits.
TEST_F(CanvasLines, ClippingFarEndsKeepsTheLine) {
    tCanvasPtr canvas(MakeCanvas(100, 100, true));
    canvas->SetColorSlot(kSlotDraw, 200);
    const struct {
        i32 x0, y0, x1, y1;
    } cases[] = {
        {-100000, -100000, 100000, 100000},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {INT_MAX, INT_MAX, INT_MIN + 1, INT_MIN + 1},
    };
    for (const auto& c : cases) {
        i32 x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
        ASSERT_TRUE(canvas->ClipLine(x0, y0, x1, y1));
        EXPECT_EQ(std::min(x0, x1), 0);
        EXPECT_EQ(std::min(y0, y1), 0);
        EXPECT_EQ(std::max(x0, x1), 99);
        EXPECT_EQ(std::max(y0, y1), 99);
    }
    canvas->DrawLine(-100000, -100000, 100000, 100000, 0, true, 0);
    int painted = 0;
    for (i32 y = 0; y < 100; ++y)
        for (i32 x = 0; x < 100; ++x)
            painted += canvas->GetPixel(x, y) == 200;
    EXPECT_EQ(painted, 100);
    EXPECT_EQ(canvas->GetPixel(0, 0), 200);
    EXPECT_EQ(canvas->GetPixel(57, 57), 200);
    EXPECT_EQ(canvas->GetPixel(99, 99), 200);
}

TEST_F(CanvasLines, SpansPutTheirEndsInOrderAndHonourTheClip) {
    for (const bool bpp8 : {false, true}) {
        tCanvasPtr canvas(MakeCanvas(11, 6, bpp8));
        canvas->SetColorSlot(kSlotDraw, 7);
        canvas->DrawHLine(7, 1, 2); // x 2..7
        canvas->SetClipRect(3, 0, 8, 4);
        canvas->DrawVLine(3, 9, -4); // y 0..4
        canvas->DrawVLine(2, 0, 5);  // left of the clip: nothing
        canvas->DrawHLine(0, 5, 10); // below the clip: nothing
        canvas->DrawHLineColor(12, 3, 0, 11, 0); // x 3..8 in 11, slot 0 kept
        EXPECT_EQ(canvas->Slot(kSlotDraw), 7);
        canvas->FillRectBounds(9, -3, 40, 1, 4, 0); // the bitmap bounds it, not the clip
        const char* rows[] = {
            "...7.....44", //
            "..777777.44", //
            "...7.......", //
            "...BBBBBB..", //
            "...7.......", //
            "...........",
        };
        for (i32 y = 0; y < 6; ++y)
            for (i32 x = 0; x < 11; ++x) {
                const char ch = rows[y][x];
                const u8 want = ch == '.' ? 0 : ch == 'B' ? 11 : u8(ch - '0');
                EXPECT_EQ(canvas->GetPixel(x, y), want) << x << "," << y << " bpp8 " << bpp8;
            }
    }
}

// Raw spans and unclipped lines ignore the clip; the bitmap bounds them (each row
// untouched beside the one drawn, the spare nibble of the odd width kept).
TEST_F(CanvasLines, RawSpansAndUnclippedLinesStayInTheBitmap) {
    for (const bool bpp8 : {false, true}) {
        tCanvasPtr canvas(MakeCanvas(7, 5, bpp8));
        canvas->SetClipRect(2, 2, 3, 3);
        canvas->SetColorSlot(kSlotDraw, 6);
        canvas->DrawHLineRaw(-5, 1, 20);
        canvas->DrawVLineRaw(4, -10, 100);
        canvas->DrawLine(-1000, 3, 1000, 3, 0, false, 0);
        canvas->DrawHLineRaw(-5, -1, 20);
        canvas->DrawHLineRaw(-5, 5, 20);
        canvas->DrawVLineRaw(-1, 0, 4);
        canvas->DrawVLineRaw(7, 0, 4);
        canvas->DrawHLineRaw(5, 0, 4); // x1 < x0: nothing
        for (i32 y = 0; y < 5; ++y)
            for (i32 x = 0; x < 7; ++x)
                EXPECT_EQ(canvas->GetPixel(x, y), (y == 1 || y == 3 || x == 4) ? 6 : 0)
                    << x << "," << y << " bpp8 " << bpp8;
        if (!bpp8) {
            for (i32 y = 0; y < 5; ++y)
                EXPECT_EQ(canvas->PixelData()[y * 4 + 3] & 0x0F, 0) << "spare nibble of row " << y;
        }
    }
}

TEST_F(CanvasLines, DashesWithAndWithoutTheGapColour) {
    tCanvasPtr canvas(MakeCanvas(40, 12));
    canvas->FillRectBounds(0, 0, 39, 11, 2, 0);
    canvas->SetColorSlot(kSlotDraw, 15);
    canvas->SetColorSlot(kSlotDashGap, kPixelTransparent);
    canvas->SetDashPattern(0b1100, 4);
    canvas->DrawLine(2, 2, 17, 2, 4, true, 0);
    canvas->DrawLine(17, 2, 17, 10, 4, true, 0); // continues the pattern at the corner
    canvas->SetColorSlot(kSlotDashGap, 5);
    canvas->SetDashPattern(0b1100, 4);
    canvas->DrawLine(20, 5, 35, 5, 4, true, 0);
    // Row 2: x 2, 3 gap (kept 2), 4, 5 dash, ... 16, 17 dash; the corner (17, 2) starts the
    // second line on the same bit: then 3, 4 gap, 5, 6 dash, 7, 8 gap, 9, 10 dash.
    const tHandPixel pixels[] = {{2, 2, 2},   {3, 2, 2},   {4, 2, 15},  {5, 2, 15},
                                 {6, 2, 2},   {16, 2, 15}, {17, 2, 15}, {17, 3, 2},
                                 {17, 4, 2},  {17, 5, 15}, {17, 6, 15}, {17, 7, 2},
                                 {17, 10, 15}, {20, 5, 5},  {21, 5, 5},  {22, 5, 15},
                                 {23, 5, 15}, {24, 5, 5},  {35, 5, 15}};
    for (const tHandPixel& p : pixels)
        EXPECT_EQ(canvas->GetPixel(p.x, p.y), p.grey) << "(" << p.x << ", " << p.y << ")";
    EXPECT_TRUE(MatchesGolden(*canvas, "lines_dashes"));
}

// Long patterns (length 33 or more): an on-run of the pattern's significant bits, then
// gaps until the countdown of length - on-run points reloads it. Length 0 is 32.
TEST_F(CanvasLines, DashPatternsOfEveryLength) {
    const struct {
        u32 bits;
        u32 length;
        std::vector<i32> dashes; // x of the painted points of a line over x 0..63
    } cases[] = {
        {0b111, 40, {0, 1, 2, 36, 37, 38}},
        {0xFFFFFFFFu, 40, {}}, // every point: checked below
        {0x80000001u, 0, {0, 31, 32, 63}},
        {0, 40, {}},
        {0b1, 1, {}}, // every point
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " / " + std::to_string(c.length));
        tCanvasPtr canvas(MakeCanvas(64, 1));
        canvas->SetColorSlot(kSlotDraw, 15);
        canvas->SetColorSlot(kSlotDashGap, kPixelTransparent);
        canvas->SetDashPattern(c.bits, c.length);
        canvas->DrawLine(0, 0, 63, 0, 4, true, 0);
        const bool all = c.bits == 0xFFFFFFFFu || c.length == 1;
        for (i32 x = 0; x < 64; ++x) {
            bool want = all;
            for (const i32 d : c.dashes)
                want = want || d == x;
            EXPECT_EQ(canvas->GetPixel(x, 0), want ? 15 : 0) << x;
        }
    }
}

TEST_F(CanvasLines, Style5UpwardIsStyle6Downward) {
    tCanvasPtr up(MakeCanvas(30, 20));
    tCanvasPtr down(MakeCanvas(30, 20));
    for (tCanvas* c : {up.get(), down.get()}) {
        c->SetColorSlot(kSlotDraw, 12);
        c->SetClipRect(3, 2, 26, 17);
    }
    up->DrawLine(21, 14, 6, 4, 5, true, 0);
    down->DrawLine(6, 4, 21, 14, 6, true, 0);
    for (i32 y = 0; y < 20; ++y)
        for (i32 x = 0; x < 30; ++x)
            ASSERT_EQ(up->GetPixel(x, y), down->GetPixel(x, y)) << x << "," << y;
    EXPECT_EQ(up->GetPixel(3, 2), 12);
    EXPECT_EQ(up->GetPixel(7, 2), 0);
    EXPECT_EQ(up->GetPixel(21, 16), 12);
    EXPECT_EQ(up->GetPixel(21, 17), 0);
}

TEST_F(CanvasLines, DashedAndBlockPoints) {
    tCanvasPtr canvas(MakeCanvas(8, 4));
    canvas->SetColorSlot(kSlotDraw, 3);
    canvas->SetClipRect(0, 0, 6, 2);
    canvas->SetDashPattern(0b01, 2); // on, off, on, ...
    for (i32 x = 0; x < 8; ++x)
        canvas->PlotDashed(x, 0); // rotates left: 01 -> 10 -> 01
    canvas->PlotBlock(5, 1);
    canvas->PlotBlock(INT_MAX, INT_MAX);
    const char* rows[] = {"3.3.3.3.", ".....33.", ".....33.", "........"};
    for (i32 y = 0; y < 4; ++y)
        for (i32 x = 0; x < 8; ++x)
            EXPECT_EQ(canvas->GetPixel(x, y), rows[y][x] == '3' ? 3 : 0) << x << "," << y;
}

} // namespace
