#include "host/frontend/skin_keys.h"
#include "host/frontend/skin_picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The generated skin lines up with the key table: each key with pictures looks different
// when pressed, and pressing changes nothing outside its rectangle.
TEST(Skin, PicturesLineUpWithTheKeyTable) {
    tSkinPicture skin;
    ASSERT_TRUE(skin.Load());
    static tLcdPicture lcd = {};
    for (u32& c : lcd.palette) c = 0x123456;
    bool none[kSkinKeyCount] = {};
    std::vector<u8> idle;
    skin.ComposeRgb(none, lcd, idle);
    ASSERT_EQ(idle.size(), size_t(kSkinWidth) * kSkinHeight * 3);
    for (int k = 0; k < kSkinKeyCount; ++k) {
        const tSkinKeyRow& r = kSkinKeys[k];
        bool pressed[kSkinKeyCount] = {};
        pressed[k] = true;
        std::vector<u8> shot;
        skin.ComposeRgb(pressed, lcd, shot);
        size_t inside = 0, outside = 0;
        for (int y = 0; y < kSkinHeight; ++y) {
            for (int x = 0; x < kSkinWidth; ++x) {
                size_t i = (size_t(y) * kSkinWidth + size_t(x)) * 3;
                bool differs = shot[i] != idle[i] || shot[i + 1] != idle[i + 1] || shot[i + 2] != idle[i + 2];
                bool in = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
                (in ? inside : outside) += differs;
            }
        }
        EXPECT_EQ(outside, 0u) << r.name;
        if (r.bitmapDown) {
            EXPECT_GT(inside, size_t(r.width * r.height / 4)) << r.name;
        } else {
            EXPECT_EQ(inside, 0u) << r.name; // no picture: nothing painted
        }
    }
    // The screen sits in its opening; the outside is the window's transparent colour.
    size_t lcd0 = (size_t(kLcdTop) * kSkinWidth + kLcdLeft) * 3;
    EXPECT_EQ(idle[lcd0], 0x12);
    EXPECT_EQ(idle[lcd0 + 2], 0x56);
    EXPECT_TRUE(skin.IsOutside(0, 0));
    EXPECT_TRUE(skin.IsOutside(kSkinWidth - 1, kSkinHeight - 1));
    EXPECT_FALSE(skin.IsOutside(kLcdLeft + 10, kLcdTop + 10));
    for (int k = 0; k < kSkinKeyCount; ++k) {
        const tSkinKeyRow& r = kSkinKeys[k];
        if (r.bitmapUp) {
            EXPECT_FALSE(skin.IsOutside(r.x + r.width / 2, r.y + r.height / 2)) << r.name;
        }
    }
}

// EXIT and WAYPOINT have no key of their own: the skin prints their PC keys, two lines of
// light text left of the power key below the product plate, where the housing is dark.
TEST(Skin, KeysWithoutAPictureHaveTheirPcKeysPrinted) {
    tSkinPicture skin;
    ASSERT_TRUE(skin.Load());
    static tLcdPicture lcd = {};
    bool none[kSkinKeyCount] = {};
    std::vector<u8> idle;
    skin.ComposeRgb(none, lcd, idle);
    const tSkinKeyRow& power = kSkinKeys[SkinKeyByScriptName("POWER")];
    const int top = kProductArea.y + kProductArea.height, bottom = power.y + power.height;
    std::vector<int> lightRows;
    for (int y = top; y < bottom; ++y) {
        int light = 0;
        for (int x = kProductArea.x; x < power.x; ++x) light += idle[(size_t(y) * kSkinWidth + size_t(x)) * 3] > 140;
        if (light > 0) lightRows.push_back(y);
    }
    ASSERT_FALSE(lightRows.empty());
    int lines = 1;
    for (size_t i = 1; i < lightRows.size(); ++i) lines += lightRows[i] > lightRows[i - 1] + 1;
    EXPECT_EQ(lines, 2);
}

} // namespace
