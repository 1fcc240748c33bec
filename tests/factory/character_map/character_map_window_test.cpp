// The character map on a booted unit: its grid, the block and font bounds, and a font id
// without a font.
#include "factory/character_map/character_map_window.h"

#include "tests/support/service_window_fixture.h"

namespace {

TEST(CharacterGrid, SixteenCellsEachWayBelowTheTitleRow) {
    const tCharacterGrid g = CharacterGridOf(0, 0, 479, 479, 25);
    EXPECT_EQ(g.top, 25);
    EXPECT_EQ(g.cellWidth, 30);
    EXPECT_EQ(g.cellHeight, 28); // 455 / 16, truncated
}

class CharacterMap : public ServiceWindowTest {
protected:
    bool OpenMap() {
        if (!Boot() || !Open(kCharacterMapWindow)) return false;
        map = Find<tWndCharacterMap>(kCharacterMapWindow);
        return map != nullptr;
    }
    // Key operations straight to the window (under its owner lock, on a task), for the
    // bounds that take hundreds of presses.
    bool Keys(void (tWndCharacterMap::*op)(u8), u8 pressed, int times) {
        tWndCharacterMap* w = map;
        return unit.RunOnTask([=] {
            tOwnerLockGuard lock(w->OwnerLock());
            for (int i = 0; i < times; ++i) (w->*op)(pressed);
        }) && unit.RunFor(100);
    }
    std::string Readout(int i) const { return Utf8Of(map->Control(i)->text); }

    tWndCharacterMap* map = nullptr;
};

TEST_F(CharacterMap, BlockAndFontStayInsideTheirBounds) {
    ASSERT_TRUE(OpenMap());
    EXPECT_EQ(map->Block(), 0u);
    EXPECT_EQ(map->Font(), 15);
    // Up and Down act on the press, Left and Right on the release.
    ASSERT_TRUE(Tap("UP"));
    EXPECT_EQ(map->Block(), 1u);
    ASSERT_TRUE(Tap("DOWN"));
    ASSERT_TRUE(Tap("DOWN"));
    EXPECT_EQ(map->Block(), 0u);
    ASSERT_TRUE(Tap("RIGHT"));
    EXPECT_EQ(map->Font(), 16);
    ASSERT_TRUE(Keys(&tWndCharacterMap::OnUpKey, 1, 300));
    EXPECT_EQ(map->Block(), 255u);
    EXPECT_EQ(Readout(0), "CharSet: 255");
    ASSERT_TRUE(Keys(&tWndCharacterMap::OnRightKey, 0, 20));
    EXPECT_EQ(map->Font(), 27);
    ASSERT_TRUE(Keys(&tWndCharacterMap::OnLeftKey, 0, 40));
    EXPECT_EQ(map->Font(), 0);
    ASSERT_TRUE(Keys(&tWndCharacterMap::OnLeftKey, 1, 3));
    EXPECT_EQ(map->Font(), 0);
}

TEST_F(CharacterMap, AFontIdWithoutAFontDrawsNoGrid) {
    ASSERT_TRUE(OpenMap());
    ASSERT_TRUE(Keys(&tWndCharacterMap::OnRightKey, 0, 12));
    ASSERT_EQ(map->Font(), 27);
    EXPECT_EQ(Readout(1), "Font: LAST");
    // The window's face where the grid's lines and characters would be.
    const u8 face = unit.LcdPixel(470, 470);
    for (int y = 25; y < 480; y += 3)
        for (int x = 0; x < 480; x += 3) ASSERT_EQ(unit.LcdPixel(x, y), face) << x << "," << y;
}

TEST_F(CharacterMap, PictureOfBlockZeroInFontFifteen) {
    ASSERT_TRUE(OpenMap());
    EXPECT_EQ(Readout(0), "CharSet: 0");
    // Grid lines in palette 15 (white): rows 25, 53 ... and columns 0, 30 ...
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(unit.LcdPixel(200 + 1, 25 + i * 28), 15) << i;
        EXPECT_EQ(unit.LcdPixel(i * 30, 300 + 1), 15) << i;
    }
    // "A" (0x41) stands in row 4, column 1; block 0's control characters leave no ink.
    int ink = 0;
    for (int y = 25 + 4 * 28 + 1; y < 25 + 5 * 28; ++y)
        for (int x = 30 + 1; x < 60; ++x) ink += unit.LcdPixel(x, y) == 0 ? 1 : 0;
    EXPECT_GT(ink, 10);
    EXPECT_TRUE(unit.LcdMatchesGolden("character_map"));
}

} // namespace
