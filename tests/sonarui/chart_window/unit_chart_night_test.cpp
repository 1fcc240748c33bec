// Night mode switched on while the chart is open, as the Light window does it (display
// options written and applied, then OptionsChanged): the chart's history shows at once in
// the night scheme's colours, without a page change, and back in the day's when it is
// switched off.
#include "tests/sonarui/unit_chart_fixture.h"

#include "graphics/server/graphics_server.h"
#include "kernel/mutex.h"
#include "sonar/server/sonar_server.h"
#include "tests/support/stored_display_options.h"

#include <gtest/gtest.h>

namespace unit_chart_night_test {

namespace {

class UnitChartNight : public UnitChartTest {
protected:
    // The grey the sonar's chart background shows in the active scheme.
    u8 BackgroundGrey() {
        u8 grey = 0;
        EXPECT_TRUE(unit.RunOnTask([&] {
            u8 colour = 0;
            {
                tMutexGuard hold(SonarServer().Mutex());
                colour = SonarServer().ChannelBackground(0);
            }
            grey = GraphicsServer().GreyOfIndex(colour);
        }));
        return grey;
    }
    void SwitchScheme(u16 scheme) {
        ASSERT_TRUE(StoreDisplayOptionWord(unit, tDisplayOptions::kScheme, scheme));
        ASSERT_TRUE(unit.RunOnTask([] { tInterfaceGroupManager().OptionsChanged(); }));
        ASSERT_TRUE(unit.RunFor(300));
    }
    // Pixels of the chart's water, left of the scale and below the read-out boxes, in the
    // grey.
    int CountInWater(u8 grey) {
        int n = 0;
        for (int y = 70; y < 300; ++y)
            for (int x = 0; x < 380; ++x) n += unit.LcdPixel(x, y) == grey;
        return n;
    }
    static constexpr int kWaterPixels = 230 * 380;
};

TEST_F(UnitChartNight, AnOptionsChangeRedrawsTheOpenChartInTheNewScheme) {
    // Twenty seconds of the scene: the history fills part of the pane.
    ASSERT_TRUE(unit.RunFor(20000));
    ASSERT_NE(Chart(), nullptr);
    const u8 day = BackgroundGrey();
    EXPECT_GT(CountInWater(day), kWaterPixels / 2) << "the day's water";

    SwitchScheme(2);
    const u8 night = BackgroundGrey();
    ASSERT_NE(night, day);
    // The whole water, history and new columns, in the night background; none left in the
    // day's.
    EXPECT_GT(CountInWater(night), kWaterPixels / 2);
    EXPECT_LT(CountInWater(day), kWaterPixels / 100);

    SwitchScheme(0);
    EXPECT_EQ(BackgroundGrey(), day);
    EXPECT_GT(CountInWater(day), kWaterPixels / 2);
    EXPECT_LT(CountInWater(night), kWaterPixels / 100);
}

} // namespace

} // namespace unit_chart_night_test
