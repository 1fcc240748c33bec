// Applying display options: scheme, contrast, brightness and the backlight, and the
// inversion flag, through the real screen buffer.
#include "graphics/colors/color_registry.h"
#include "graphics/interface/interface_graphics.h"
#include "tests/graphics/server_fixture.h"

#include <cstring>
#include <memory>

namespace {

using DisplayOptionsTest = GraphicsServerTest;

tDisplayOptions Options(u16 contrast, u16 brightness, u16 scheme = 0) {
    tDisplayOptions d = DefaultDisplayOptions();
    d.words[tDisplayOptions::kContrast] = contrast;
    d.words[tDisplayOptions::kBrightness] = brightness;
    d.words[tDisplayOptions::kScheme] = scheme;
    return d;
}

u32 gHookScheme = 99;
int gHookCalls = 0;
void CountSchemeChange(u32 scheme) {
    gHookScheme = scheme;
    ++gHookCalls;
}

TEST_F(DisplayOptionsTest, StartState) {
    EXPECT_EQ(LastAppliedContrast(), 65535);
    EXPECT_EQ(LastAppliedBrightness(), 65535);
    EXPECT_EQ(DisplayForceFlag(), 0);
    u8 flag = 9;
    EXPECT_EQ(server.GetBacklight(&flag), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(server.GetInvert(&flag), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(server.ActiveScheme(), 0u);
    const tDisplayOptions d = DefaultDisplayOptions();
    const u16 want[8] = {10, 10, 10, 0, 0, 0, 30, 0};
    EXPECT_EQ(0, std::memcmp(d.words, want, sizeof want));
}

// Each step: the record applied, then the LCD settings and the server's words.
TEST_F(DisplayOptionsTest, BacklightFollowsTheBrightnessFromTheFirstApply) {
    struct Step {
        u16 brightness;
        u8 backlight;
    } steps[] = {
        {10, 1}, // the first apply sets it as any change does: on
        {0, 0},  // brightness 0: off
        {5, 1},  // brightness rises from 0: on
        {5, 1},  // unchanged brightness leaves it
        {0, 0},  // brightness 0: off
        {0, 0},
        {1, 1},
    };
    for (const Step& s : steps) {
        server.ApplyDisplayOptions(Options(10, s.brightness));
        EXPECT_EQ(GetLcdSettings().brightness, s.brightness);
        EXPECT_EQ(GetLcdSettings().backlight, s.backlight) << "brightness " << s.brightness;
        u8 flag = 9;
        EXPECT_EQ(server.GetBacklight(&flag), s.backlight);
        EXPECT_EQ(server.Brightness(), s.brightness);
        EXPECT_EQ(LastAppliedBrightness(), s.brightness);
    }
}

// The first apply sets the backlight even against a hand-set flag; after that only a
// brightness change moves it.
TEST_F(DisplayOptionsTest, FirstApplySetsTheBacklightAndLaterOnesOnlyOnAChange) {
    server.SetBacklight(1);
    server.ApplyDisplayOptions(Options(10, 0));
    EXPECT_EQ(GetLcdSettings().backlight, 0);
    EXPECT_EQ(GetLcdSettings().brightness, 0);

    server.SetBacklight(1);
    server.ApplyDisplayOptions(Options(10, 0));
    EXPECT_EQ(GetLcdSettings().backlight, 1);
}

TEST_F(DisplayOptionsTest, ContrastOnlyWhenChangedOrForced) {
    server.ApplyDisplayOptions(Options(14, 10));
    EXPECT_EQ(GetLcdSettings().contrast, 14);
    EXPECT_EQ(LastAppliedContrast(), 14);

    // Another part of the system moved the LCD contrast: the same record leaves it...
    SetLcdContrast(3);
    server.ApplyDisplayOptions(Options(14, 10));
    EXPECT_EQ(GetLcdSettings().contrast, 3);
    // ...unless the force flag is 1 (and only 1).
    SetDisplayForceFlag(2);
    server.ApplyDisplayOptions(Options(14, 10));
    EXPECT_EQ(GetLcdSettings().contrast, 3);
    SetDisplayForceFlag(1);
    server.ApplyDisplayOptions(Options(14, 10));
    EXPECT_EQ(GetLcdSettings().contrast, 14);
    SetDisplayForceFlag(0);

    // A change is applied; the LCD takes the word as a signed contrast.
    server.ApplyDisplayOptions(Options(u16(-4), 10));
    EXPECT_EQ(GetLcdSettings().contrast, -4);
}

TEST_F(DisplayOptionsTest, SchemeChangesOnlyToAValidOtherScheme) {
    gHookCalls = 0;
    server.SetSchemeChangedHook(&CountSchemeChange);
    struct Step {
        u16 scheme;
        u32 active;
        int hookCalls;
    } steps[] = {{0, 0, 0}, {2, 2, 1}, {2, 2, 1}, {4, 2, 1}, {65535, 2, 1}, {3, 3, 2}, {0, 0, 3}};
    for (const Step& s : steps) {
        server.ApplyDisplayOptions(Options(10, 10, s.scheme));
        EXPECT_EQ(server.ActiveScheme(), s.active) << "word " << s.scheme;
        EXPECT_EQ(gHookCalls, s.hookCalls) << "word " << s.scheme;
    }
    EXPECT_EQ(gHookScheme, 0u);

    server.ApplyDisplayOptions(Options(10, 10, 2));
    for (u32 id = 0; id < kColorIdCount; ++id) {
        u8 index = 0;
        server.GetSchemeColor(id, &index);
        ASSERT_EQ(index, kFixedSchemes.rows[2][id]) << id;
    }
    EXPECT_EQ(server.GreyOfColorId(kColorWindowBack), 4);
}

TEST_F(DisplayOptionsTest, BacklightOperations) {
    tInterfaceGraphics graphics;
    const u8 on = 1;
    EXPECT_EQ(graphics.SetBacklight(&on), 0u);
    EXPECT_EQ(GetLcdSettings().backlight, 1);
    u8 flag = 0;
    EXPECT_EQ(graphics.GetBacklight(&flag), 0u);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(graphics.ToggleBacklight(), 0u);
    EXPECT_EQ(GetLcdSettings().backlight, 0);
    graphics.GetBacklight(&flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(graphics.ToggleBacklight(), 0u);
    EXPECT_EQ(GetLcdSettings().backlight, 1);
}

// The screen as shown: after SetInvert(1) grey g shows the colour grey 15 - g showed, the
// pixels are the same and the change count moved; ToggleInvert brings the first back.
TEST_F(DisplayOptionsTest, InversionThroughTheScreenBuffer) {
    auto frame = std::make_unique<u8[]>(kLcdFrameBytes);
    for (int i = 0; i < kLcdFrameBytes; ++i) frame[i] = u8(i * 13 + (i >> 7));
    UpdateLcdFrame(frame.get());
    server.SetBacklight(1);

    auto normal = std::make_unique<tLcdPicture>();
    auto shown = std::make_unique<tLcdPicture>();
    const u64 before = ReadLcdFrame(*normal);
    EXPECT_EQ(normal->palette[0], 0x000000u);
    EXPECT_EQ(normal->palette[15], 0xFFFFFFu);

    tInterfaceGraphics graphics;
    const u8 on = 1;
    EXPECT_EQ(graphics.SetInvert(&on), 0u);
    const u64 inverted = ReadLcdFrame(*shown);
    EXPECT_GT(inverted, before);
    EXPECT_EQ(0, std::memcmp(shown->pixels, frame.get(), kLcdFrameBytes));
    for (int g = 0; g < 16; ++g) EXPECT_EQ(shown->palette[g], normal->palette[15 - g]) << g;
    EXPECT_EQ(shown->palette[0], 0xFFFFFFu);
    EXPECT_EQ(shown->palette[1], 0xF0F0F0u);
    u8 flag = 0;
    EXPECT_EQ(graphics.GetInvert(&flag), 0u);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(graphics.GetSpareFlag(&flag), 0u);
    EXPECT_EQ(flag, 1);

    // Setting it again keeps it; toggling brings the first picture back.
    EXPECT_EQ(graphics.SetInvert(&on), 0u);
    EXPECT_EQ(GetLcdSettings().inverted, 1);
    EXPECT_EQ(graphics.ToggleInvert(), 0u);
    EXPECT_GT(ReadLcdFrame(*shown), inverted);
    EXPECT_EQ(0, std::memcmp(shown.get(), normal.get(), sizeof *shown));
    graphics.GetInvert(&flag);
    EXPECT_EQ(flag, 0);

    // Any non-zero byte inverts; toggling from there gives 0.
    const u8 seven = 7;
    graphics.SetInvert(&seven);
    EXPECT_EQ(server.GetInvert(&flag), 1);
    EXPECT_EQ(server.ToggleInvert(), 0u);
    EXPECT_EQ(GetLcdSettings().inverted, 0);
}

} // namespace
