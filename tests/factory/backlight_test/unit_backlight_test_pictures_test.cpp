// The backlight and sound test's screen on the LCD of a unit without the demo feature,
// level 1024: the window's face with the "Audio" slider in the middle, filled to its end.
#include "factory/backlight_test/backlight_test_window.h"
#include "tests/support/factory_test_walk.h"

namespace unit_backlight_test_pictures_test {
namespace {

constexpr u8 kFace = 11; // the window face: light grey

class BacklightTestPictures : public FactoryTestWalk {};

TEST_F(BacklightTestPictures, TheAudioSliderCentredOnTheFace) {
    ASSERT_TRUE(Boot());
    tWndBacklightTest* w = WalkTo<tWndBacklightTest>(kBacklightTestWindow);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Level(), 1024);
    tRect16 r;
    w->Control(0)->GetRect(r);
    // 400 x 32, centred: (40, 224)-(439, 255).
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 224);
    EXPECT_EQ(r.right, 439);
    EXPECT_EQ(r.bottom, 255);
    // The face everywhere above and below it.
    for (int at = 0; at < 480; at += 7) {
        EXPECT_EQ(unit.LcdPixel(at, 100), kFace) << at;
        EXPECT_EQ(unit.LcdPixel(at, 300), kFace) << at;
        EXPECT_EQ(unit.LcdPixel(20, at), kFace) << at;
    }
    // "Audio" in dark text left of the bar (x 40..139).
    int ink = 0;
    for (int y = 226; y < 254; ++y)
        for (int x = 40; x < 139; ++x) ink += unit.LcdPixel(x, y) < 8;
    EXPECT_GT(ink, 40);
    EXPECT_TRUE(unit.LcdMatchesGolden("backlight_test"));
}

} // namespace

} // namespace unit_backlight_test_pictures_test
