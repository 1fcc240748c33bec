// The two-colour bar and the Catmull-Rom curve, with pixels worked out by hand.
#include "graphics/boxes/curve.h"
#include "tests/graphics/graphics_fixture.h"

#include <memory>

namespace {

using SplitBarAndCurve = GraphicsTest;

// Row 1 of a 16 x 3 canvas after the bar, as a string of slot names: 'D' slot 0 (9),
// 'F' slot 5 (4), '.' untouched.
std::string BarRow(i32 x0, i32 xm, i32 x1, i32 clipRight = 15) {
    std::unique_ptr<tCanvas> c(new tCanvas(16, 3, false, 0, false));
    c->SetColorSlot(0, 9);
    c->SetColorSlot(5, 4);
    c->SetClipRect(0, 0, clipRight, 2);
    c->DrawSplitBar(x0, 1, xm, x1);
    EXPECT_EQ(c->Slot(0), 9); // slot 0 as it was
    std::string row;
    for (i32 x = 0; x < 16; ++x) {
        const u8 v = c->GetPixel(x, 1);
        row += v == 9 ? 'D' : v == 4 ? 'F' : v == 0 ? '.' : '?';
    }
    return row;
}

TEST_F(SplitBarAndCurve, SplitBarPaintsTheBarAndItsEnds) {
    // (x1 - xm) / 2 = 2: the bar 2..12, its ends 2..4 and 10..12 in slot 5.
    EXPECT_EQ(BarRow(2, 8, 12), "..FFFDDDDDFFF...");
    // xm = x0: no bar and no left part; the right part from 12 - 5 = 7.
    EXPECT_EQ(BarRow(2, 2, 12), ".......FFFFFF...");
    // xm past x1: the bar, no right part; the left part 2..(2 - 1), put in order.
    EXPECT_EQ(BarRow(2, 14, 12), ".FFDDDDDDDDDD...");
    // x0 > x1: nothing; the clip cuts the bar.
    EXPECT_EQ(BarRow(12, 8, 2), "................");
    EXPECT_EQ(BarRow(2, 8, 12, 10), "..FFFDDDDDF.....");
}

TEST_F(SplitBarAndCurve, CatmullRomPointsTruncateTowardZero) {
    const struct {
        f32 t;
        i32 p0, p1, p2, p3;
        i32 expected;
    } cases[] = {
        {0.0f, 0, 4, 10, 10, 4},  // t = 0: p1
        {1.0f, 0, 4, 10, 10, 10}, // t = 1: p2
        {0.5f, 0, 0, 10, 10, 5},  // 0.5 (5 + 30 / 4 - 20 / 8)
        {0.5f, 0, 0, -3, -3, -1}, // -1.5: toward zero, not down
        {0.25f, 0, 0, 16, 16, 3}, // 0.5 (4 + 48 / 16 - 32 / 64) = 3.25
    };
    for (const auto& c : cases) {
        tCurvePoint out{99, 99};
        CatmullRomPoint(c.t, {c.p0, 0}, {c.p1, 0}, {c.p2, 0}, {c.p3, 0}, &out);
        EXPECT_EQ(out.x, c.expected) << "t " << c.t << " p2 " << c.p2;
        EXPECT_EQ(out.y, 0);
    }
}

TEST_F(SplitBarAndCurve, CurveThroughPointsOnARowDrawsThatRow) {
    std::unique_ptr<tCanvas> c(MakeCanvas(20, 6));
    c->SetColorSlot(0, 11);
    const i16 row[8] = {2, 3, 6, 3, 10, 3, 14, 3};
    c->DrawCurve(row, 3, 4); // fewer than 4 points: nothing
    for (i32 x = 0; x < 20; ++x)
        ASSERT_EQ(c->GetPixel(x, 3), 0);
    c->DrawCurve(row, 4, 4);
    for (i32 x = 0; x < 20; ++x)
        EXPECT_EQ(c->GetPixel(x, 3), x >= 2 && x <= 14 ? 11 : 0) << "x " << x;
    for (i32 y : {2, 4})
        for (i32 x = 0; x < 20; ++x)
            EXPECT_EQ(c->GetPixel(x, y), 0) << "(" << x << ", " << y << ")";
    // The clip bounds it; a step count below 1 counts as 1.
    c->SetColorSlot(0, 6);
    c->SetClipRect(0, 0, 7, 5);
    c->DrawCurve(row, 4, 0);
    EXPECT_EQ(c->GetPixel(7, 3), 6);
    EXPECT_EQ(c->GetPixel(8, 3), 11);
}

} // namespace
