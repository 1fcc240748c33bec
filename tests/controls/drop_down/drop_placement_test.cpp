// Where the open choices go near the screen's edges: the drop-down's list (at most five
// rows, below when they fit, else above, else on the larger side cut at the edge,
// right-aligned unless that passes the left edge) and the symbol grid (below, above, the
// right-aligned fallback, or nowhere).
#include "tests/controls/control_fixture.h"
#include "controls/drop_down/drop_down_box.h"
#include "controls/drop_down/drop_down_symbols.h"

#include <string>

namespace {

using DropPlacement = ControlTest;

enum class tSide { kBelow, kAbove, kFillAbove, kBelowCut };

TEST_F(DropPlacement, OpenListSides) {
    const struct {
        const char* name;
        i16 top;
        u16 height;
        i32 items;
        tSide side;
    } cases[] = {
        {"room below", 40, 24, 8, tSide::kBelow},
        {"two items below", 40, 24, 2, tSide::kBelow},
        {"no items below", 40, 24, 0, tSide::kBelow},
        {"low on the screen: above", 446, 24, 8, tSide::kAbove},
        {"at the bottom edge: above", 456, 24, 3, tSide::kAbove},
        {"neither side, more room above", 70, 350, 8, tSide::kFillAbove},
        {"neither side, equal room", 60, 361, 8, tSide::kFillAbove},
        {"neither side, more room below", 40, 380, 8, tSide::kBelowCut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tDropDownBox d({20, c.top}, {120, c.height}, *stream);
        for (i32 i = 0; i < c.items; ++i) d.AddItem(tString(("item " + std::to_string(i)).c_str()));
        const i32 rh = d.list.rowHeight;
        const i32 wanted = (c.items < 5 ? c.items : 5) * rh + 4;
        i32 top = 0, bottom = 0;
        switch (c.side) {
        case tSide::kBelow: top = d.bottom, bottom = d.bottom + wanted - 1; break;
        case tSide::kAbove: top = d.top - 1 - wanted, bottom = d.top - 2; break;
        case tSide::kFillAbove: top = 0, bottom = d.top - 2; break;
        case tSide::kBelowCut: top = d.bottom, bottom = 478; break;
        }
        EXPECT_EQ(d.list.top, top);
        EXPECT_EQ(d.list.bottom, bottom);
        EXPECT_EQ(d.list.left, 20);
        EXPECT_EQ(d.list.right, 139);
    }
}

// Rows wider than the box widen the list, right-aligned with the box while that stays
// on the screen; else from the value part's left, or from x = 0 when that would pass the
// right edge.
TEST_F(DropPlacement, OpenListAtTheLeftAndRightEdges) {
    const std::string wide(8, 'W');
    const struct {
        const char* name;
        i16 left;
        u16 width;
        i32 expectedLeft; // -1: right-aligned
    } cases[] = {
        {"right edge, right-aligned", 400, 80, -1},
        {"box at x = 0, list from the box's left", 0, 60, 0},
        {"near the left edge, too wide to right-align", 10, 40, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tDropDownBox d({c.left, 100}, {c.width, 24}, *stream);
        d.AddItem(tString(wide.c_str()));
        const i32 w = d.list.width;
        EXPECT_EQ(w, d.list.widest);
        ASSERT_GT(w, c.width);
        if (c.expectedLeft < 0) {
            EXPECT_EQ(d.list.right, d.right);
            EXPECT_EQ(d.list.left, d.right - w + 1);
        } else {
            EXPECT_EQ(d.list.left, c.expectedLeft);
        }
        EXPECT_GE(d.list.left, 0);
        EXPECT_LE(d.list.right, 479);
    }
    // A list as wide as the screen from a box left of the middle starts at x = 0.
    tDropDownBox d({200, 100}, {60, 24}, *stream);
    d.AddItem(tString(std::string(30, 'W').c_str()));
    EXPECT_EQ(d.list.left, 0);
    EXPECT_EQ(d.list.right, 479); // cut at the screen's edge
}

// Every box position down the screen: the open list stays on the screen and outside the
// box, apart from the box's bottom row when it opens below.
TEST_F(DropPlacement, OpenListStaysOnTheScreenEverywhere) {
    for (i32 top = 0; top <= 456; top += 3) {
        SCOPED_TRACE(top);
        tDropDownBox d({300, i16(top)}, {170, 24}, *stream);
        for (i32 i = 0; i < 9; ++i) d.AddItem(tString("x"));
        EXPECT_GE(d.list.top, 0);
        EXPECT_LE(d.list.bottom, 479);
        EXPECT_GE(d.list.height, 1);
        EXPECT_TRUE(d.list.top >= d.bottom || d.list.bottom < d.top);
    }
}

TEST_F(DropPlacement, SymbolGrid) {
    // 4 x 3 cells of 22 x 22: the grid is 26 x 4 + 8 = 112 wide and 26 x 3 + 8 = 86 high.
    const struct {
        const char* name;
        i16 left, top;
        i16 columns, rows;
        i32 x, y, w, h;
    } cases[] = {
        {"below", 100, 100, 4, 3, 48, 124, 112, 86},
        {"low: above", 100, 440, 4, 3, 48, 354, 112, 86},
        {"right edge: above first", 420, 100, 4, 3, 368, 14, 112, 86},
        {"right edge, high: below", 420, 50, 4, 3, 368, 74, 112, 86},
        {"left edge: kept on the screen", 0, 100, 4, 3, 0, 124, 112, 86},
        {"too tall for either side", 10, 100, 10, 17, 0, 0, 0, 0},
        {"too wide for the screen", 10, 100, 20, 1, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tDropDownSymbols p({c.left, c.top}, {60, 24}, *stream, 0, c.columns, c.rows, 22, 22, 0);
        EXPECT_EQ(p.gridLeft, c.x);
        EXPECT_EQ(p.gridTop, c.y);
        EXPECT_EQ(p.gridWidth, c.w);
        EXPECT_EQ(p.gridHeight, c.h);
    }
    // Moving the box places the grid again.
    tDropDownSymbols p({100, 100}, {60, 24}, *stream, 0, 4, 3, 22, 22, 0);
    p.SetRect({100, 440}, {159, 463});
    EXPECT_EQ(p.gridTop, 354);
    p.OffsetY(-340);
    EXPECT_EQ(p.gridTop, 124);
}

} // namespace
