/*
 * Pins down the colour table built from the contrast, brightness and backlight settings, first
 * through whole tables and then through the two per-channel steps. The expected values are worked
 * out by hand, so a change in rounding or clamping shows up as a different number.
 */
#include "host/display/lcd_palette.h"

#include <gtest/gtest.h>

namespace {

struct tPaletteCase {
    const char* what;
    tLcdSettings settings;
    int level;
    u32 expected;
};

TEST(LcdPalette, LevelsUnderContrastBrightnessAndBacklight) {
    // The settings are contrast, brightness and backlight, in that order. Contrast 10 and
    // brightness 10 with the backlight on change nothing; with it off, white becomes 255 - 96 =
    // 159 = 0x9F.
    const tPaletteCase cases[] = {
        {"backlight on, defaults: levels unchanged", {10, 10, 1}, 1, 0x303030},
        {"backlight on, defaults: white", {10, 10, 1}, 15, 0xFFFFFF},
        {"backlight on, defaults: 0xA8", {10, 10, 1}, 6, 0xA8A8A8},
        {"backlight off: 48 - 96 clamps to black", {10, 10, 0}, 1, 0x000000},
        {"backlight off: white 96 darker", {10, 10, 0}, 15, 0x9F9F9F},
        {"backlight off: black stays black", {10, 10, 0}, 0, 0x000000},
        {"contrast 30 doubles the distance from 128", {30, 10, 1}, 4, 0xA0A0A0}, // 0x90 = 144 -> 160
        {"contrast 30 leaves white alone", {30, 10, 1}, 15, 0xFFFFFF},
        {"contrast 30 leaves black alone", {30, 10, 1}, 0, 0x000000},
        {"contrast 30 clamps 0xF0 at 255", {30, 10, 1}, 14, 0xFFFFFF},
        {"contrast 0 halves the distance (truncating)", {0, 10, 1}, 1, 0x585858}, // (48-128)/2+128 = 88
        {"brightness 0 with backlight", {10, 0, 1}, 15, 0xBFBFBF},
        {"brightness 20 with backlight clamps", {10, 20, 1}, 4, 0xD0D0D0},
    };
    for (const tPaletteCase& c : cases) {
        u32 table[kLcdLevels];
        BuildLcdPalette(c.settings, table);
        EXPECT_EQ(table[c.level], c.expected) << c.what;
    }
}

TEST(LcdPalette, SingleChannelSteps) {
    // The distance from 128 is scaled by (contrast + 10) / 20: 32 * 40 / 20 = 64, and 128 + 64 =
    // 192.
    EXPECT_EQ(AdjustLcdContrast(160, 30), 192);
    EXPECT_EQ(AdjustLcdContrast(15, 30), 15);   // below 16: untouched
    EXPECT_EQ(AdjustLcdContrast(241, 30), 241); // above 240: untouched
    EXPECT_EQ(AdjustLcdContrast(100, 30), 72);  // -28 * 2 = -56
    EXPECT_EQ(AdjustLcdContrast(17, 30), 0);    // -222 + 128 < 1
    EXPECT_EQ(AdjustLcdContrast(120, 11), 120); // -8 * 21 / 20 = -8.4 truncates toward zero
    EXPECT_EQ(AdjustLcdBrightness(200, 10, 0), 104);
    // Brightness 10 is neutral when lit, so 64 of the 96 cancels out: 200 + 96 - 64 = 232.
    EXPECT_EQ(AdjustLcdBrightness(200, 15, 1), 232); // 15 * 64 / 10 = 96
}

} // namespace
