// Circles and ellipses: every style inside, across and outside the clip, and radius 0.
#include "lines_sheet.h"
#include "tests/support/golden.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using Curves = GraphicsTest;

// Panel 0: inside the clip; 1: across its left and bottom edges; 2: outside right of it;
// 3: radius 0.
void DrawCircleSheet(tCanvas& canvas, i32 style) {
    UsePanel(canvas, 0);
    canvas.DrawCircle(12, 12, 6, style);
    UsePanel(canvas, 1);
    canvas.DrawCircle(29, 22, 7, style);
    UsePanel(canvas, 2);
    canvas.DrawCircle(102, 12, 5, style);
    UsePanel(canvas, 3);
    canvas.DrawCircle(87, 12, 0, style);
}

void DrawEllipseSheet(tCanvas& canvas, i32 style) {
    UsePanel(canvas, 0);
    canvas.DrawEllipse(12, 12, 8, 5, style);
    UsePanel(canvas, 1);
    canvas.DrawEllipse(29, 22, 9, 6, style);
    UsePanel(canvas, 2);
    canvas.DrawEllipse(102, 12, 6, 4, style);
    UsePanel(canvas, 3);
    canvas.DrawEllipse(87, 12, 0, 0, style);
}

struct tSheetCase {
    i32 style;
    std::vector<tHandPixel> pixels;
};

void CheckSheets(const char* family, void (*draw)(tCanvas&, i32), const tSheetCase& c,
                 bool golden8) {
    SCOPED_TRACE(std::string(family) + " style " + std::to_string(c.style));
    tCanvasPtr grey = MakeSheet(false);
    draw(*grey, c.style);
    for (const tHandPixel& p : c.pixels)
        EXPECT_EQ(grey->GetPixel(p.x, p.y), p.grey) << "(" << p.x << ", " << p.y << ")";
    const std::string name = std::string(family) + "_style" + std::to_string(c.style);
    EXPECT_TRUE(MatchesGolden(*grey, name));

    tCanvasPtr indexed = MakeSheet(true);
    draw(*indexed, c.style);
    ExpectSameSheet(*grey, *indexed);
    if (golden8) {
        EXPECT_TRUE(MatchesGolden(*indexed, name + "_8bpp"));
    }
}

// The circle (12, 12) r 6 walks the octant points (0, 6), (1, 6), (2, 6), (3, 5), (4, 4)
// (d = -9, -3, 7, 1, ...); the one of panel 1, (29, 22) r 7, crosses the clip's left
// edge 27; the one of panel 2 misses the clip.
TEST_F(Curves, CircleStyles) {
    const tSheetCase cases[] = {
        {0, {{12, 6, 15}, {14, 6, 15}, {15, 7, 15}, {16, 8, 15}, {18, 12, 15}, {6, 12, 15},
             {12, 18, 15}, {12, 7, 2}, {15, 6, 2}, {29, 15, 15}, {36, 22, 15}, {60, 12, 2},
             {87, 12, 15}, {88, 12, 2}, {86, 12, 2}}},
        // Radius 0 gives a plus: the centre and one pixel "inward" each way.
        {1, {{12, 7, 15}, {12, 8, 2}, {7, 12, 15}, {87, 11, 15}, {88, 12, 15}, {88, 11, 2}}},
        {2, {{12, 8, 15}, {12, 9, 2}, {8, 12, 15}}},
        {3, {{12, 12, 8}, {12, 6, 8}, {11, 6, 8}, {15, 6, 2}, {6, 12, 8}, {18, 12, 8},
             {5, 12, 2}, {87, 12, 8}, {60, 12, 2}}},
        {4, {{12, 6, 15}, {12, 7, 8}, {12, 12, 8}, {87, 12, 15}}},
        {5, {{12, 6, 15}, {12, 7, 15}, {12, 8, 8}}},
        // Outside: rows 2..5 and 18..25 whole (the bottom row too); beside the circle on
        // row 12 from the edges to x 6 and 18; nothing inside it. Across the left edge
        // the rows inside the circle there stay. Panel 2 misses the clip: every row but
        // the bottom one; panel 3 (radius 0) fills all rows.
        {6, {{2, 2, 8}, {22, 5, 8}, {12, 5, 8}, {12, 6, 15}, {12, 7, 2}, {2, 25, 8},
             {12, 18, 15}, {5, 12, 8}, {6, 12, 15}, {7, 12, 2}, {22, 12, 8}, {27, 16, 2},
             {27, 22, 2}, {27, 14, 8}, {52, 2, 8}, {72, 24, 8}, {72, 25, 2}, {87, 12, 15},
             {77, 2, 8}, {97, 25, 8}, {86, 12, 8}}},
        {7, {{12, 6, 15}, {12, 7, 15}, {12, 8, 2}, {2, 25, 8}, {72, 25, 2}, {27, 22, 2}}},
    };
    for (const tSheetCase& c : cases)
        CheckSheets("circle", &DrawCircleSheet, c, c.style == 4 || c.style == 6);
}

// The ellipse (12, 12) rx 8 ry 5 starts region 1 at (8, 0) and region 2 at (0, 5).
TEST_F(Curves, EllipseStyles) {
    const tSheetCase cases[] = {
        {0, {{20, 12, 15}, {4, 12, 15}, {12, 17, 15}, {12, 7, 15}, {12, 12, 2}, {29, 16, 15},
             {38, 22, 15}, {60, 12, 2}, {87, 12, 15}, {88, 12, 2}}},
        {1, {{19, 12, 15}, {5, 12, 15}, {18, 12, 2}, {11, 7, 15}, {88, 12, 15}}},
        {2, {{18, 12, 15}, {17, 12, 2}, {10, 7, 15}}},
        {3, {{12, 12, 8}, {4, 12, 8}, {20, 12, 8}, {3, 12, 2}, {12, 7, 8}, {12, 6, 2}}},
        {4, {{20, 12, 15}, {19, 12, 8}, {12, 7, 15}, {12, 12, 8}}},
        {5, {{20, 12, 8}, {12, 7, 8}, {12, 12, 2}, {87, 12, 8}}},
        // Rows 2..6 and 17..24 whole, the bottom row stays; across the left edge the
        // row of the centre keeps its inside.
        {6, {{2, 2, 8}, {22, 6, 8}, {12, 7, 15}, {2, 24, 8}, {2, 25, 2}, {3, 12, 8},
             {4, 12, 15}, {5, 12, 2}, {21, 12, 8}, {27, 22, 2}, {38, 22, 15}, {40, 22, 8},
             {52, 2, 8}, {72, 24, 8}, {72, 25, 2}, {87, 12, 15}, {86, 12, 8}, {77, 2, 8},
             {97, 24, 8}, {97, 25, 2}}},
    };
    for (const tSheetCase& c : cases)
        CheckSheets("ellipse", &DrawEllipseSheet, c, c.style == 6);
}

// Both radii 0 plot the centre (the walk would otherwise stand still).
TEST_F(Curves, EllipseOfRadiiZeroIsItsCentre) {
    tCanvasPtr canvas(MakeCanvas(5, 5));
    canvas->SetColorSlot(kSlotDraw, 9);
    canvas->DrawEllipse(2, 2, 0, 0, 0);
    for (i32 y = 0; y < 5; ++y)
        for (i32 x = 0; x < 5; ++x)
            EXPECT_EQ(canvas->GetPixel(x, y), (x == 2 && y == 2) ? 9 : 0);
}

// Far centres and large radii: the squares of the radii pass 32 bits. Every pixel drawn
// lies on the curve (within two pixels), and the arc crosses the whole canvas.
TEST_F(Curves, LargeCurvesStayOnTheirCurve) {
    constexpr i32 kMax = tCanvas::kMaxCurveRadius;
    const struct {
        bool circle;
        i32 cx, cy, rx, ry;
    } cases[] = {
        {false, 30, 50020, 60000, 50000},  {false, -59970, 24, 60000, 50000},
        {true, 31, 100010, 100000, 100000}, {true, 31, -99970, 100000, 100000},
        {true, 31, kMax + 10, kMax, kMax},  {false, -kMax + 40, 20, kMax, kMax - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cx) + "," + std::to_string(c.cy));
        tCanvasPtr canvas(MakeCanvas(64, 48));
        canvas->SetColorSlot(kSlotDraw, 15);
        if (c.circle) {
            canvas->DrawCircle(c.cx, c.cy, c.rx, 0);
        } else {
            canvas->DrawEllipse(c.cx, c.cy, c.rx, c.ry, 0);
        }
        int painted = 0;
        for (i32 y = 0; y < 48; ++y)
            for (i32 x = 0; x < 64; ++x) {
                if (canvas->GetPixel(x, y) == 0) continue;
                ++painted;
                // Distance from the curve, in pixels along the normal (first order).
                const double u = double(x - c.cx) / c.rx;
                const double v = double(y - c.cy) / c.ry;
                const double f = u * u + v * v - 1;
                const double grad = 2 * std::sqrt(u * u / (double(c.rx) * c.rx) +
                                                  v * v / (double(c.ry) * c.ry));
                EXPECT_LT(std::fabs(f) / grad, 2.0) << "(" << x << ", " << y << ")";
            }
        EXPECT_GE(painted, 48);
    }
}

TEST_F(Curves, RadiiOutOfRangeDrawNothing) {
    constexpr i32 kMax = tCanvas::kMaxCurveRadius;
    tCanvasPtr canvas(MakeCanvas(16, 16));
    canvas->SetColorSlot(kSlotDraw, 15);
    canvas->SetColorSlot(kSlotFill, 15);
    for (const i32 style : {0, 6}) {
        canvas->DrawCircle(8, 8, -1, style);
        canvas->DrawCircle(8, 8, kMax + 1, style);
        canvas->DrawEllipse(8, 8, -1, 4, style);
        canvas->DrawEllipse(8, 8, 4, kMax + 1, style);
    }
    for (i32 y = 0; y < 16; ++y)
        for (i32 x = 0; x < 16; ++x)
            EXPECT_EQ(canvas->GetPixel(x, y), 0);
}

} // namespace
