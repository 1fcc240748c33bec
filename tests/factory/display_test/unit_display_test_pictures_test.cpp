// The display test's patterns on the LCD of a unit without the demo feature, each checked
// against pixels worked out by hand before its golden. The slider stands in every pattern
// at (250, 58)-(469, 89); the checks keep away from it.
#include "display_test_fixture.h"

#include "tests/support/lcd_ink_box.h"
#include "windows/window/window_layer.h"

namespace {

constexpr u8 kBlack = 0;
constexpr u8 kDarkGrey = 4;  // palette 8
constexpr u8 kLightGrey = 11; // palette 7
constexpr u8 kWhite = 15;

bool InSlider(int x, int y) { return x >= 248 && x <= 471 && y >= 56 && y <= 91; }

// Dark exactly where (x + y + offset) mod 32 < 8, over the rows given.
::testing::AssertionResult StripesAt(tUnitHarness& unit, int offset, int firstRow, int lastRow) {
    for (int y = firstRow; y <= lastRow; ++y)
        for (int x = 0; x < 480; ++x) {
            const u8 want = (x + y + offset) % 32 < 8 ? kBlack : kWhite;
            if (unit.LcdPixel(x, y) != want)
                return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << int(unit.LcdPixel(x, y));
        }
    return ::testing::AssertionSuccess();
}

// The cross patterns: a white field in a black outline, black lines along x 240 and y 240.
void ExpectCross(tUnitHarness& unit) {
    for (int i = 0; i < 480; i += 7) {
        if (!InSlider(i, 240)) {
            EXPECT_EQ(unit.LcdPixel(i, 240), kBlack) << i;
        }
        if (!InSlider(240, i)) {
            EXPECT_EQ(unit.LcdPixel(240, i), kBlack) << i;
        }
        EXPECT_EQ(unit.LcdPixel(0, i), kBlack) << i;
        EXPECT_EQ(unit.LcdPixel(479, i), kBlack) << i;
        EXPECT_EQ(unit.LcdPixel(i, 479), kBlack) << i;
    }
    for (int at : {1, 100, 239, 241, 400, 478}) {
        EXPECT_EQ(unit.LcdPixel(at, 120), kWhite) << at;
        EXPECT_EQ(unit.LcdPixel(120, at), kWhite) << at;
    }
}

class DisplayTestPictures : public DisplayTestTest {
protected:
    void SetUp() override {
        DisplayTestTest::SetUp();
        ASSERT_TRUE(Boot());
        ASSERT_TRUE(Open());
    }
};

TEST_F(DisplayTestPictures, Pattern3StripesUnderTextBoxesAndTheContrastPot) {
    // Below the boxes the tile alone, from the screen's corner.
    EXPECT_TRUE(StripesAt(unit, 0, 255, 479));
    // Between the boxes, right of them.
    for (int y = 120; y <= 150; ++y)
        for (int x = 165; x < 240; ++x) ASSERT_EQ(unit.LcdPixel(x, y), (x + y) % 32 < 8 ? kBlack : kWhite);
    // Boxes of styles 2 (black) and 3 (dark grey), away from their texts.
    EXPECT_EQ(unit.LcdPixel(155, 35), kBlack);
    EXPECT_EQ(unit.LcdPixel(155, 95), kBlack);
    EXPECT_EQ(unit.LcdPixel(155, 195), kDarkGrey);
    EXPECT_EQ(unit.LcdPixel(155, 245), kDarkGrey);
    EXPECT_EQ(unit.LcdPixel(160, 250), kDarkGrey);
    EXPECT_EQ(unit.LcdPixel(161, 250), (161 + 250) % 32 < 8 ? kBlack : kWhite);
    // The black "Contrast Pot" box with white text in its top row.
    EXPECT_EQ(unit.LcdPixel(240, 0), kBlack);
    EXPECT_EQ(unit.LcdPixel(479, 115), kBlack);
    EXPECT_EQ(unit.LcdPixel(479, 116), (479 + 116) % 32 < 8 ? kBlack : kWhite);
    int lit = 0;
    for (int y = 10; y < 30; ++y)
        for (int x = 270; x < 400; ++x) lit += unit.LcdPixel(x, y) == kWhite;
    EXPECT_GT(lit, 100);
    // Every box holds text of a grey other than its own.
    for (int top : {0, 60, 160, 210}) {
        const u8 face = unit.LcdPixel(155, top + 35);
        int other = 0;
        for (int y = top + 10; y < top + 30; ++y)
            for (int x = 10; x < 150; ++x) other += unit.LcdPixel(x, y) != face;
        EXPECT_GT(other, 50) << top;
    }
    EXPECT_TRUE(unit.LcdMatchesGolden("display_pattern3"));
}

TEST_F(DisplayTestPictures, Pattern1And7AreTheCross) {
    ASSERT_TRUE(ShowPattern(1));
    ExpectCross(unit);
    EXPECT_TRUE(unit.LcdMatchesGolden("display_pattern1"));
    ASSERT_TRUE(Tap("UP")); // 13 draws nothing of its own
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(Tap("UP"));
    ASSERT_EQ(Window()->Pattern(), 7);
    ExpectCross(unit);
    EXPECT_TRUE(unit.LcdMatchesGolden("display_pattern7"));
}

TEST_F(DisplayTestPictures, Pattern2GreyFieldWithABlackAndAWhiteBox) {
    ASSERT_TRUE(ShowPattern(2));
    EXPECT_EQ(unit.LcdPixel(20, 300), kLightGrey);
    EXPECT_EQ(unit.LcdPixel(95, 95), kLightGrey);
    EXPECT_EQ(unit.LcdPixel(96, 96), kBlack);
    EXPECT_EQ(unit.LcdPixel(192, 192), kBlack);
    EXPECT_EQ(unit.LcdPixel(193, 193), kLightGrey);
    EXPECT_EQ(unit.LcdPixel(288, 288), kWhite);
    EXPECT_EQ(unit.LcdPixel(384, 384), kWhite);
    EXPECT_EQ(unit.LcdPixel(385, 385), kLightGrey);
    // "Contrast Pot 0" in black at (270, 10).
    int dark = 0;
    for (int y = 10; y < 30; ++y)
        for (int x = 270; x < 400; ++x) dark += unit.LcdPixel(x, y) == kBlack;
    EXPECT_GT(dark, 100);
    EXPECT_TRUE(unit.LcdMatchesGolden("display_pattern2"));
}

TEST_F(DisplayTestPictures, Pattern4IsBlackButTheSlider) {
    ASSERT_TRUE(ShowPattern(4));
    for (int y = 0; y < 480; y += 3)
        for (int x = 0; x < 480; x += 3)
            if (!InSlider(x, y)) {
                ASSERT_EQ(unit.LcdPixel(x, y), kBlack) << x << "," << y;
            }
    EXPECT_TRUE(unit.LcdMatchesGolden("display_pattern4"));
}

TEST_F(DisplayTestPictures, Pattern5MovesTheStripesOneRowPerPulse) {
    ASSERT_TRUE(ShowPattern(5));
    while (Window()->AnimationCounter() < 7) ASSERT_TRUE(unit.RunFor(5));
    ASSERT_TRUE(unit.RunFor(40)); // well before the next pulse
    ASSERT_EQ(Window()->AnimationCounter(), 7);
    EXPECT_TRUE(StripesAt(unit, 7, 100, 479));
    EXPECT_TRUE(unit.LcdMatchesGolden("display_pattern5"));
    // The next pulse shows the next row at once.
    while (Window()->AnimationCounter() < 8) ASSERT_TRUE(unit.RunFor(5));
    EXPECT_TRUE(StripesAt(unit, 8, 100, 479));
    while (Window()->AnimationCounter() < 9) ASSERT_TRUE(unit.RunFor(5));
    EXPECT_TRUE(StripesAt(unit, 9, 100, 479));
}

// On the default model the built-in scene runs simulated: "Simulating" stands at the top
// right, where the "Contrast Pot" read-out's line is. The read-out moves down below it,
// above the slider, whole, in both patterns that show it.
class DisplayTestUnderTheStatusLabel : public DisplayTestTest {
protected:
    void SetUp() override {
        DisplayTestTest::SetUp();
        ASSERT_TRUE(Boot("Fishfinder"));
        ASSERT_TRUE(unit.RunFor(2000));
        ASSERT_TRUE(Open());
    }
};

TEST_F(DisplayTestUnderTheStatusLabel, TheContrastPotStandsWholeBelowIt) {
    const tRect status = StatusLabelArea();
    ASSERT_TRUE(status.IsValid());
    const struct {
        i32 pattern;
        u32 flags;
        u8 ink, ground;
    } cases[] = {{3, kTextHighlight, kWhite, kBlack}, {2, 0, kBlack, kLightGrey}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        ASSERT_TRUE(ShowPattern(c.pattern));
        const tRect pot = FindWholeText(unit, 16, "Contrast Pot 0", c.flags, c.ink, c.ground, tRect{265, 0, 275, 40});
        ASSERT_TRUE(pot.IsValid());
        EXPECT_FALSE(InkBoxesMeet(pot, status));
        EXPECT_LT(pot.bottom, 56) << "above the slider";
    }
    ASSERT_TRUE(ShowPattern(3));
    EXPECT_TRUE(unit.LcdMatchesGolden("display_pattern3_simulating"));
}

} // namespace
