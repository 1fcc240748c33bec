// The adjust dialog's picture over the stopped full chart, opened from its menu: two
// sliders (record 26's first byte set), centred, its outline at the corners computed from
// its height.
#include "tests/sonarui/adjust/adjust_fixture.h"
#include "sonarui/adjust/adjust_layout.h"

namespace {

constexpr u8 kInkGrey = 0;

TEST_F(AdjustSonarTest, GoldenAdjust) {
    Boot();
    SetFactorySettings(true, false);
    SetAutoSensitivity(false);
    ASSERT_TRUE(unit.RunOnTask([] {
        u32 preset = 0;
        tInterfaceSonar::GetRecord108(&preset);
        tSonarRecord7 r;
        tInterfaceSonar::GetRecord7(preset, &r);
        r.sonarOn = 0;
        tInterfaceSonar::SetRecord7(preset, r, 0);
        tPackageEventGenerator().RedrawEvent(8);
    }));
    ASSERT_TRUE(unit.RunFor(300));
    // The chart's menu opens on "Adjust".
    Key("MENU");
    Key("ENTER");
    ASSERT_NE(Adjust(), nullptr);
    ASSERT_TRUE(unit.RunFor(300));
    const int height = AdjustWindowHeight(2);
    const int left = (480 - kAdjustWindowWidth) / 2;
    const int top = (480 - height) / 2;
    const int right = left + kAdjustWindowWidth - 1;
    const int bottom = top + height - 1;
    EXPECT_EQ(top, 166);
    for (auto [x, y] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}})
        EXPECT_EQ(unit.LcdPixel(x, y), kInkGrey) << x << ", " << y;
    // Just outside the corners is the chart's.
    EXPECT_NE(unit.LcdPixel(left + 1, top + 1), unit.LcdPixel(left + 1, bottom - 1))
        << "title bar against the face";
    EXPECT_TRUE(unit.LcdMatchesGolden("adjust"));
}

} // namespace
