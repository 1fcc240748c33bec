// The screen at start: the stored display options light the LCD before any key, so the
// greys show as they are at the default brightness; a stored brightness of 0 starts dark.
#include "tests/support/unit_harness.h"

#include "graphics/interface/interface_graphics.h"
#include "graphics/server/graphics_server.h"
#include "host/display/screen_buffer.h"
#include "graphics/interface/display_records.h"
#include "storage/settings/interface_data_storage.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class UnitDisplayStart : public UnitHarnessTest {
protected:
    // The colour the screen shows now for grey level g.
    static u32 Shown(int g) {
        auto shown = std::make_unique<tLcdPicture>();
        ReadLcdFrame(*shown);
        return shown->palette[g];
    }

    void StoreBrightness(u16 brightness) {
        ASSERT_TRUE(unit.RunOnTask([brightness] {
            tInterfaceGraphics graphics;
            tDisplayOptions d;
            graphics.GetDisplayOptions(&d);
            d.words[tDisplayOptions::kBrightness] = brightness;
            const u32 apply = 1;
            graphics.SetDisplayOptions(&d, &apply);
            u32 id = kDisplayOptionsRecord;
            tInterfaceDataStorage().SaveItem(&id, 0);
        }));
    }
};

TEST_F(UnitDisplayStart, TheDefaultOptionsLightTheScreen) {
    EXPECT_EQ(GetLcdSettings().backlight, 1);
    EXPECT_EQ(GetLcdSettings().brightness, 10);
    EXPECT_EQ(GetLcdSettings().contrast, 10);
    // Contrast 10 and brightness 10 with the light on leave every level as it is.
    EXPECT_EQ(Shown(15), 0xFFFFFFu);
    EXPECT_EQ(Shown(11), 0xD0D0D0u);
    EXPECT_EQ(Shown(0), 0x000000u);
}

// The stored brightness decides at the next start: at 3 the light is on and each channel
// is 3 x 64 / 10 - 64 = -45 darker; at 0 it is off and each is 96 darker.
TEST_F(UnitDisplayStart, AStoredBrightnessTakesEffectAtTheNextStart) {
    struct Case {
        u16 brightness;
        u8 backlight;
        u32 white;
        u32 grey11;
    } cases[] = {
        {3, 1, 0xD2D2D2, 0xA3A3A3},
        {0, 0, 0x9F9F9F, 0x707070},
        {10, 1, 0xFFFFFF, 0xD0D0D0},
    };
    for (const Case& c : cases) {
        StoreBrightness(c.brightness);
        ASSERT_TRUE(unit.Restart());
        EXPECT_EQ(GetLcdSettings().brightness, c.brightness);
        EXPECT_EQ(GetLcdSettings().backlight, c.backlight) << c.brightness;
        EXPECT_EQ(Shown(15), c.white) << c.brightness;
        EXPECT_EQ(Shown(11), c.grey11) << c.brightness;
    }
}

} // namespace
