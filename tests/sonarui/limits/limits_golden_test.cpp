// The custom range dialog's pictures on the LCD (default model, feet, range 0..100, the
// sonar stopped): the dialog as it opens, then its error box over it. Only the dialog's
// rectangle, grown by the box, is compared: the chart around it moves.
#include "limits_fixture.h"

namespace limits_golden_test {

namespace {

// The rectangle (corners inclusive) of a picture.
tGoldenPicture Crop(const tGoldenPicture& p, int left, int top, int right, int bottom) {
    tGoldenPicture out;
    out.width = right - left + 1;
    out.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y) {
        const u8* row = p.rgb.data() + (size_t(y) * size_t(p.width) + size_t(left)) * 3;
        out.rgb.insert(out.rgb.end(), row, row + size_t(out.width) * 3);
    }
    return out;
}

int Grey(const tGoldenPicture& p, int x, int y) { return p.rgb[(size_t(y) * size_t(p.width) + size_t(x)) * 3]; }

constexpr int kLeft = 75, kTop = 120, kRight = 404, kBottom = 359;
constexpr int kBlack = 0, kWhite = 255;
// The title bar and the body of a dialog.
constexpr int kTitleGrey = 160, kBodyGrey = 208;

TEST_F(LimitsWindowTest, Golden) {
    Open();
    ASSERT_TRUE(unit.RunFor(200));
    const tGoldenPicture lcd = unit.Lcd();
    // The black frame at (75, 120)-(404, 359), the stopped chart's white just outside.
    for (auto [x, y] : {std::pair{kLeft, kTop}, {kRight, kTop}, {kLeft, kBottom}, {kRight, kBottom}})
        EXPECT_EQ(Grey(lcd, x, y), kBlack) << x << "," << y;
    EXPECT_EQ(Grey(lcd, kLeft - 1, kTop - 1), kWhite);
    EXPECT_EQ(Grey(lcd, kRight + 1, kBottom + 1), kWhite);
    // The title row (25 high) over the body.
    EXPECT_EQ(Grey(lcd, kLeft + 5, kTop + 5), kTitleGrey);
    EXPECT_EQ(Grey(lcd, kLeft + 5, kTop + 80), kBodyGrey);
    EXPECT_TRUE(CompareWithGolden({}, "limits", Crop(lcd, kLeft, kTop, kRight, kBottom)));
}

TEST_F(LimitsWindowTest, GoldenError) {
    Open();
    Enter(10, 12);
    PressOk();
    ASSERT_NE(Box(), nullptr);
    ASSERT_TRUE(unit.RunFor(200));
    const tGoldenPicture lcd = unit.Lcd();
    // The box (73, 158)-(406, 318), its corners cut, across the dialog's sides; the
    // dialog's frame still shows above and below it.
    for (auto [x, y] : {std::pair{73, 160}, {406, 160}, {73, 318}, {406, 318}, {100, 158}})
        EXPECT_EQ(Grey(lcd, x, y), kBlack) << x << "," << y;
    EXPECT_EQ(Grey(lcd, 73, 158), kWhite);
    EXPECT_EQ(Grey(lcd, 72, 200), kWhite);
    EXPECT_EQ(Grey(lcd, 407, 200), kWhite);
    EXPECT_EQ(Grey(lcd, kLeft, kTop), kBlack);
    EXPECT_EQ(Grey(lcd, kRight, kBottom), kBlack);
    EXPECT_TRUE(CompareWithGolden({}, "limits_error", Crop(lcd, 73, kTop, 406, kBottom)));
}

} // namespace

} // namespace limits_golden_test
