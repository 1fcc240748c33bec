// The key test's screen on the LCD of a unit without the demo feature, UP held: the
// window's face around the indicators, and the held key's indicator the only one that
// differs from the picture with no key held.
#include "factory/key_test/key_test_window.h"
#include "tests/support/factory_test_walk.h"

namespace unit_key_test_pictures_test {
namespace {

constexpr u8 kFace = 11; // the window face: light grey

class KeyTestPictures : public FactoryTestWalk {};

TEST_F(KeyTestPictures, UpHeldLightsOnlyTheUpIndicator) {
    ASSERT_TRUE(Boot());
    tWndKeyTest* w = WalkTo<tWndKeyTest>(kKeyTestWindow);
    ASSERT_NE(w, nullptr);
    const tGoldenPicture idle = unit.Lcd();
    unit.Press("UP");
    ASSERT_TRUE(unit.RunFor(50));
    // The margin and the gap between MENU and POWER are the face.
    for (int at = 0; at < 480; at += 9) {
        EXPECT_EQ(unit.LcdPixel(at, 3), kFace) << at;
        EXPECT_EQ(unit.LcdPixel(3, at), kFace) << at;
        EXPECT_EQ(unit.LcdPixel(at, 400), kFace) << at;
    }
    // Changed pixels lie inside the Up indicator (its focus frame reaches 2 pixels out).
    tRect16 up;
    w->Indicator(kIndicatorUp)->GetRect(up);
    const tGoldenPicture held = unit.Lcd();
    int changed = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 480; ++x) {
            const size_t i = 3 * (size_t(y) * 480 + x);
            if (held.rgb[i] == idle.rgb[i] && held.rgb[i + 1] == idle.rgb[i + 1]) continue;
            ++changed;
            ASSERT_TRUE(x >= up.left - 2 && x <= up.right + 2 && y >= up.top - 2 && y <= up.bottom + 2)
                << x << "," << y;
        }
    EXPECT_GT(changed, 100);
    EXPECT_TRUE(unit.LcdMatchesGolden("key_test_up"));
    unit.Release("UP");
    ASSERT_TRUE(unit.RunFor(50));
    EXPECT_EQ(unit.Lcd().rgb, idle.rgb);
}

} // namespace

} // namespace unit_key_test_pictures_test
