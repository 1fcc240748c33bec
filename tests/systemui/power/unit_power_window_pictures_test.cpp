// The Light window on the LCD of a unit without the demo feature, as a short POWER press
// opens it over the start page with record 1's defaults (brightness and contrast 10).
#include "systemui/power/power_window.h"
#include "tests/support/service_window_fixture.h"

namespace unit_power_window_pictures_test {
namespace {

constexpr u8 kInk = 0;
constexpr u8 kPage = 15;     // the start page's white around the dialog
constexpr u8 kFace = 11;     // the dialog's light grey
constexpr u8 kTitleMid = 4;  // the middle of the title bar's shading
constexpr u8 kBarFill = 14;  // a slider's fill, on its upper rows

class LightWindowPictures : public ServiceWindowTest {};

TEST_F(LightWindowPictures, TheDialogOnTheBottomEdge) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(unit.Click("POWER"));
    ASSERT_TRUE(unit.RunFor(200));
    ASSERT_NE(Find(kLightWindow), nullptr);
    // The outline: x 120..359, row 217 (480 - 263) to the bottom row.
    for (int y = 217; y < 480; ++y) {
        EXPECT_EQ(unit.LcdPixel(119, y), kPage) << y;
        EXPECT_EQ(unit.LcdPixel(120, y), kInk) << y;
        EXPECT_EQ(unit.LcdPixel(359, y), kInk) << y;
        EXPECT_EQ(unit.LcdPixel(360, y), kPage) << y;
    }
    for (int x = 120; x < 360; ++x) {
        EXPECT_EQ(unit.LcdPixel(x, 216), kPage) << x;
        EXPECT_EQ(unit.LcdPixel(x, 217), kInk) << x;
        EXPECT_EQ(unit.LcdPixel(x, 479), kInk) << x;
    }
    // The title bar's 25 rows (217..241), then the face.
    EXPECT_EQ(unit.LcdPixel(121, 230), kTitleMid);
    EXPECT_EQ(unit.LcdPixel(121, 300), kFace);
    // The bars from x 234 to 354 (120 wide, right of the captions): brightness 10 of 10
    // filled to its end, contrast 10 of 20 to its middle.
    for (int row : {250, 280}) {
        EXPECT_EQ(unit.LcdPixel(234, row), kTitleMid) << row;
        EXPECT_EQ(unit.LcdPixel(354, row), kTitleMid) << row;
        EXPECT_EQ(unit.LcdPixel(250, row), kBarFill) << row;
    }
    EXPECT_EQ(unit.LcdPixel(340, 250), kBarFill);
    EXPECT_EQ(unit.LcdPixel(340, 280), kFace);
    EXPECT_TRUE(unit.LcdMatchesGolden("light_window"));
}

} // namespace
} // namespace unit_power_window_pictures_test
