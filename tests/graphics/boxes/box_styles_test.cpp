// Every box style at height 3, height 13, 40 x 24 and partly off the canvas: golden sheets
// of all styles, each with pixels worked out from the style's rules.
#include "box_fixture.h"
#include "tests/support/golden.h"

#include <string>

namespace {

// What a pixel should hold: a slot's value, a colour id's grey, the background, a value.
enum class tFrom { Slot, Id, Background, Value };
struct tExpect {
    i32 style;
    i32 x, y;
    tFrom from;
    u32 n = 0;
};
tExpect S(i32 style, i32 x, i32 y, u32 slot) { return {style, x, y, tFrom::Slot, slot}; }
tExpect C(i32 style, i32 x, i32 y, u32 id) { return {style, x, y, tFrom::Id, id}; }
tExpect B(i32 style, i32 x, i32 y) { return {style, x, y, tFrom::Background}; }
tExpect V(i32 style, i32 x, i32 y, u32 value) { return {style, x, y, tFrom::Value, value}; }

// A size class: the cell canvas and the box drawn on it.
struct tBoxCase {
    const char* name;
    i32 cellWidth, cellHeight;
    i32 x0, y0, x1, y1;
};
constexpr tBoxCase kHeight3{"box_styles_h3", 12, 5, 1, 1, 10, 3};
constexpr tBoxCase kHeight13{"box_styles_h13", 24, 15, 1, 1, 22, 13};
constexpr tBoxCase k40x24{"box_styles_40x24", 42, 26, 1, 1, 40, 24};
constexpr tBoxCase kOffCanvas{"box_styles_off_canvas", 24, 16, -6, -4, 17, 19};

constexpr i32 kSheetStyles = 39; // 0..38: 38 stands for every style above 37
constexpr i32 kSheetColumns = 8;

class BoxStyles : public BoxTest {
protected:
    u8 Expected(const tExpect& e) const {
        switch (e.from) {
        case tFrom::Slot: return kBoxSlots[e.n];
        case tFrom::Id: return Grey(e.n);
        case tFrom::Background: return kCellBackground;
        case tFrom::Value: return u8(e.n);
        }
        return 0;
    }

    // Checks the pixels, then the sheet of every style (cells 1 pixel apart on grey 14).
    void Check(const tBoxCase& c, std::initializer_list<tExpect> expects) {
        for (const tExpect& e : expects) {
            auto cell = Cell(c.cellWidth, c.cellHeight, e.style, c.x0, c.y0, c.x1, c.y1);
            EXPECT_EQ(cell->GetPixel(e.x, e.y), Expected(e))
                << c.name << ": style " << e.style << " at (" << e.x << ", " << e.y << ")";
        }
        const i32 rows = (kSheetStyles + kSheetColumns - 1) / kSheetColumns;
        std::unique_ptr<tCanvas> sheet(MakeCanvas(kSheetColumns * (c.cellWidth + 1) + 1,
                                                  rows * (c.cellHeight + 1) + 1));
        for (i32 y = 0; y < sheet->Height(); ++y)
            for (i32 x = 0; x < sheet->Width(); ++x)
                sheet->PutPixel(x, y, 14);
        for (i32 style = 0; style < kSheetStyles; ++style) {
            auto cell = Cell(c.cellWidth, c.cellHeight, style, c.x0, c.y0, c.x1, c.y1);
            const i32 left = 1 + (style % kSheetColumns) * (c.cellWidth + 1);
            const i32 top = 1 + (style / kSheetColumns) * (c.cellHeight + 1);
            for (i32 y = 0; y < c.cellHeight; ++y)
                for (i32 x = 0; x < c.cellWidth; ++x)
                    sheet->PutPixel(left + x, top + y, cell->GetPixel(x, y));
        }
        EXPECT_TRUE(MatchesGolden(*sheet, c.name));
    }
};

TEST_F(BoxStyles, FortyByTwentyFour) {
    Check(k40x24, {
        S(0, 1, 1, 5), S(0, 40, 24, 5), S(38, 20, 12, 5), S(2, 1, 1, 11), S(3, 40, 24, 13),
        B(1, 20, 12), B(27, 1, 1),
        // Sunken: 9 and 7 top-left, 6 and 8 bottom-right, the face from x0 + 2.
        S(4, 1, 1, 9), S(4, 2, 2, 7), S(4, 40, 1, 6), S(4, 39, 2, 8), S(4, 1, 24, 6),
        S(4, 2, 23, 8), S(4, 1, 23, 9), S(4, 3, 3, 5), S(4, 38, 22, 5), B(5, 3, 3),
        S(6, 3, 3, 11), S(7, 38, 22, 13),
        // Raised: 8 and 6 top-left, 9 and 7 bottom-right.
        S(8, 1, 1, 8), S(8, 2, 2, 6), S(8, 40, 24, 9), S(8, 39, 23, 7), S(8, 3, 3, 5),
        S(9, 3, 3, 11), S(10, 3, 3, 13), B(11, 3, 3),
        // Etched: 7 then 8.
        S(12, 1, 1, 8), S(12, 2, 2, 7), B(12, 40, 1), S(12, 40, 2, 7), S(12, 40, 24, 7),
        S(12, 39, 23, 8), B(12, 1, 24), S(12, 1, 23, 8), S(12, 39, 2, 8), B(12, 3, 3),
        // Tiles from (1, 1): the tile's pixel ((x - 1) mod 3, (y - 1) mod 2).
        V(13, 1, 1, 15), V(13, 2, 1, 1), V(13, 3, 1, 8), V(13, 4, 1, 15), V(13, 1, 2, 4),
        V(13, 40, 24, 4), V(13, 39, 24, 0),
        S(14, 1, 1, 0), S(14, 40, 24, 0), S(14, 1, 12, 0), B(14, 2, 2),
        S(15, 2, 2, 0), S(15, 39, 23, 0), B(15, 3, 3),
        S(16, 1, 1, 7), S(16, 40, 1, 6), S(16, 1, 24, 6), S(16, 2, 2, 5), S(17, 2, 2, 11),
        S(18, 39, 23, 13),
        S(19, 1, 1, 8), S(19, 40, 1, 7), S(19, 40, 24, 7), S(19, 1, 24, 7), S(19, 1, 23, 8),
        S(19, 2, 2, 5), S(20, 2, 2, 11), S(21, 2, 2, 13),
        S(22, 2, 2, 5), S(22, 1, 1, 0), S(22, 40, 12, 0),
        // Two-tone rows: k = 10, m = 11, r = 13.
        B(23, 1, 1), S(23, 2, 1, 8), S(23, 1, 2, 8), S(23, 40, 11, 8), S(23, 1, 12, 8),
        S(23, 2, 12, 6), S(23, 2, 13, 9), S(23, 1, 13, 7), S(23, 40, 14, 7), S(23, 2, 24, 7),
        B(23, 1, 24),
        // Two-tone columns: k = 18, c = 19, d = 22.
        B(24, 1, 1), S(24, 1, 2, 8), S(24, 2, 1, 8), S(24, 19, 24, 8), S(24, 20, 1, 8),
        S(24, 20, 2, 6), S(24, 21, 2, 9), S(24, 21, 1, 7), S(24, 22, 1, 7), S(24, 40, 2, 7),
        B(24, 40, 1),
        // Bevel.
        S(25, 1, 1, 9), S(25, 2, 2, 7), S(25, 3, 3, 9), S(25, 4, 4, 8), S(25, 5, 5, 6),
        S(25, 6, 6, 5), S(25, 40, 24, 6), S(25, 1, 24, 9), S(25, 39, 23, 8),
        S(26, 1, 1, 7), S(26, 2, 2, 6), S(26, 3, 3, 5), S(26, 40, 24, 7), S(26, 39, 23, 6),
        // Title bar: gradient 127.. from the top, 140, then 141..143 above the bottom row.
        C(28, 5, 1, 117), C(28, 5, 6, 132), C(28, 1, 6, 117), C(28, 40, 6, 117),
        C(28, 5, 14, 140), C(28, 1, 14, 145), C(28, 5, 21, 141), C(28, 5, 23, 143),
        C(28, 5, 24, 125), C(28, 1, 24, 145), C(28, 40, 24, 145),
        C(29, 40, 6, 132), C(29, 1, 6, 117), C(30, 1, 6, 132), C(30, 40, 6, 117),
        // Panel: 101.. from the top, 111, 112..116 at the bottom; 32 framed.
        C(31, 5, 1, 101), C(31, 5, 10, 110), C(31, 5, 11, 111), C(31, 5, 20, 112),
        C(31, 5, 24, 116), C(31, 1, 1, 101),
        C(32, 5, 1, 117), C(32, 1, 5, 117), C(32, 1, 12, 145), C(32, 5, 24, 125),
        C(32, 1, 1, 179), C(32, 2, 1, 180), C(32, 1, 2, 182), C(32, 2, 2, 181),
        C(32, 39, 1, 183), C(32, 40, 1, 184), C(32, 39, 2, 186), C(32, 40, 2, 185),
        C(32, 1, 23, 191), C(32, 2, 23, 192), C(32, 1, 24, 194), C(32, 2, 24, 193),
        C(32, 39, 23, 187), C(32, 40, 23, 188), C(32, 39, 24, 190), C(32, 40, 24, 189),
        C(32, 3, 1, 117), C(32, 3, 2, 102),
        // Shaded corners.
        C(33, 5, 1, 219), C(33, 1, 5, 219), C(33, 1, 20, 220), C(33, 5, 24, 220),
        C(33, 1, 1, 147), C(33, 2, 1, 148), C(33, 1, 2, 149), C(33, 2, 2, 150),
        C(33, 39, 1, 151), C(33, 40, 1, 152), C(33, 39, 2, 154), C(33, 40, 2, 153),
        C(33, 1, 23, 159), C(33, 2, 23, 160), C(33, 1, 24, 162), C(33, 2, 24, 161),
        C(33, 39, 23, 155), C(33, 40, 23, 156), C(33, 39, 24, 158), C(33, 40, 24, 157),
        B(33, 5, 5),
        C(34, 1, 1, 123), C(34, 2, 1, 146), C(34, 1, 2, 146), C(34, 40, 24, 123),
        B(34, 39, 23), C(35, 39, 23, 146), C(35, 40, 23, 146), C(35, 39, 5, 146),
        // Cut corners.
        C(36, 5, 1, 221), B(36, 4, 1), C(36, 3, 2, 221), C(36, 2, 3, 221), C(36, 1, 5, 221),
        B(36, 1, 4), C(36, 38, 2, 221), C(36, 39, 4, 221), C(36, 3, 23, 221), B(36, 2, 2),
        // Dot screen: rows 1, 5, ..., 21; blocks from x 1 then 3, every 4 while x < 40.
        S(37, 1, 1, 0), S(37, 2, 2, 0), B(37, 3, 1), S(37, 37, 1, 0), S(37, 38, 2, 0),
        S(37, 3, 5, 0), S(37, 4, 6, 0), S(37, 39, 5, 0), S(37, 40, 6, 0), B(37, 1, 5),
        S(37, 3, 21, 0), B(37, 1, 23),
    });
}

TEST_F(BoxStyles, HeightThree) {
    Check(kHeight3, {
        // Styles that need 4 rows draw nothing.
        B(4, 1, 1), B(8, 1, 1), B(12, 1, 1), B(23, 1, 1), B(25, 1, 1), B(26, 1, 1),
        B(7, 5, 2), B(10, 5, 2),
        S(16, 1, 1, 7), S(16, 10, 3, 6), S(16, 2, 2, 5), S(19, 1, 1, 8), S(19, 10, 1, 7),
        S(14, 1, 2, 0), B(14, 2, 2), S(15, 2, 2, 0), S(15, 9, 2, 0),
        // Two-tone columns: w = 10, k = 3, c = 4, d = 7.
        S(24, 1, 2, 8), S(24, 5, 1, 8), S(24, 5, 2, 6), S(24, 6, 2, 9), S(24, 7, 1, 7),
        // Title bar rows 127..129, framed; no lower columns.
        C(28, 5, 2, 128), C(28, 1, 2, 117), C(28, 1, 3, 125), C(28, 5, 1, 117),
        C(31, 5, 3, 103), C(32, 1, 3, 194), C(32, 2, 3, 193), C(32, 1, 2, 191),
        S(37, 1, 1, 0), S(37, 2, 2, 0), S(37, 9, 1, 0), S(37, 10, 2, 0), B(37, 3, 1),
        V(13, 10, 3, 15),
    });
}

TEST_F(BoxStyles, HeightThirteen) {
    Check(kHeight13, {
        S(4, 1, 1, 9), S(4, 22, 13, 6), S(4, 3, 3, 5), S(8, 21, 12, 7),
        // 13 gradient rows, then the bottom frame row over the last one.
        C(28, 5, 2, 128), C(28, 5, 10, 136), C(28, 5, 12, 138), C(28, 5, 13, 125),
        C(28, 1, 12, 117), C(28, 1, 13, 145), C(28, 22, 13, 145),
        // Two-tone rows: k = 4, m = 5, r = 7.
        S(23, 2, 6, 6), S(23, 1, 6, 8), S(23, 2, 7, 9), S(23, 22, 7, 7), S(23, 5, 12, 7),
        S(25, 6, 6, 5), S(25, 7, 8, 5), S(25, 5, 9, 6), S(25, 6, 9, 9),
        C(32, 1, 9, 117), C(32, 1, 10, 145), C(32, 5, 9, 109), C(32, 5, 10, 110),
        C(32, 5, 11, 114),
        C(33, 1, 12, 159), C(33, 1, 11, 219), C(33, 1, 13, 162),
    });
}

TEST_F(BoxStyles, PartlyOffTheCanvas) {
    Check(kOffCanvas, {
        S(2, 0, 0, 11), S(2, 17, 15, 11), B(2, 18, 0),
        S(14, 17, 0, 0), S(14, 17, 15, 0), B(14, 16, 0), B(14, 0, 0),
        S(4, 17, 3, 6), S(4, 16, 5, 8), S(4, 0, 0, 5), S(4, 15, 15, 5),
        V(13, 0, 0, 15), V(13, 1, 0, 1), V(13, 0, 1, 4), V(13, 17, 15, 0),
        C(32, 17, 0, 117), C(32, 17, 5, 145), C(32, 17, 10, 145), C(32, 5, 0, 105),
        C(32, 5, 5, 110), C(32, 5, 6, 111), C(32, 5, 15, 112), C(32, 16, 0, 105),
        S(37, 0, 0, 0), B(37, 2, 0), S(37, 0, 1, 0), S(37, 5, 1, 0),
    });
}

} // namespace
