// The sonar test's screens on the LCD of a seeded unit with the default model: the noise
// screen over slgtool's flat log, a transmit step's chart section and the digital page.
// Each checks pixels worked out by hand before its golden.
#include "sonar_test_fixture.h"

#include "tests/sonarui/flat_log_fixture.h"
#include "tests/sonarui/unit_chart_fixture.h"

namespace {

// LCD greys of the day scheme: ink, paper and the window's face.
constexpr u8 kInk = 0;
constexpr u8 kPaper = 15;

class SonarTestPictures : public UnitChartTest {
protected:
    u8 Face() const { return unit.LcdPixel(479 - 1, 28); }
};

#ifdef FF_SLGTOOL
using SonarTestNoiseScreen = tFlatLogReplay<SonarTestPictures>;

TEST_F(SonarTestNoiseScreen, FlatLogBottomAtHalfTheScreen) {
    ASSERT_TRUE(OpenSonarTuning(unit));
    ASSERT_TRUE(ReplayFlatLog());
    ASSERT_TRUE(unit.RunFor(2000));
    tWndSonarTest* w = FocusedSonarTest();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(SonarTestText(w->title), "Sonar Tuning: 200 kHz");
    // The grid where no bar covers it: columns 0, 20 .. 220 over the water, rows 29 .. 469
    // left of the bottom above the noise floor; the face between them.
    for (int x = 20; x <= 220; x += 20) {
        EXPECT_EQ(unit.LcdPixel(x, 300), kPaper) << x;
        EXPECT_EQ(unit.LcdPixel(x + 10, 300), Face()) << x;
    }
    for (int y = 49; y <= 429; y += 20) EXPECT_EQ(unit.LcdPixel(150, y), kPaper) << y;
    EXPECT_EQ(unit.LcdPixel(0, 477), kPaper);
    EXPECT_EQ(unit.LcdPixel(2, 478), Face());
    // Every bar ends at y 477; the bottom's bars from x 240 reach far up, none before it.
    for (int x = 2; x <= 477; ++x) ASSERT_EQ(unit.LcdPixel(x, 477), kInk) << x;
    for (int x = 242; x <= 250; ++x) EXPECT_EQ(unit.LcdPixel(x, 250), kInk) << x;
    for (int x = 60; x <= 236; ++x) ASSERT_NE(unit.LcdPixel(x, 400), kInk) << x;
    EXPECT_TRUE(unit.LcdMatchesGolden("noise_test"));
}
#endif

TEST_F(SonarTestPictures, AMaxStepShowsTheChartSection) {
    ASSERT_TRUE(OpenSonarTuning(unit));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(unit.Click("DOWN", 0));
    ASSERT_TRUE(unit.RunFor(3000));
    tWndSonarTest* w = FocusedSonarTest();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(SonarTestText(w->title), "200 kHz Max (100%)");
    // The section covers (2, 29)-(477, 477): the face shows only around it.
    const u8 face = Face();
    for (int y : {29, 200, 477}) {
        EXPECT_EQ(unit.LcdPixel(1, y), face) << y;
        EXPECT_EQ(unit.LcdPixel(478, y), face) << y;
    }
    EXPECT_EQ(unit.LcdPixel(240, 478), face);
    int inked = 0;
    for (int y = 29; y <= 477; ++y) inked += unit.LcdPixel(477, y) != kPaper ? 1 : 0;
    EXPECT_GT(inked, 0);
    EXPECT_TRUE(unit.LcdMatchesGolden("test_chart"));
}

TEST_F(SonarTestPictures, TheDigitalPage) {
    ASSERT_TRUE(OpenSonarTuning(unit));
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(unit.Click("UP", 0));
    ASSERT_TRUE(unit.RunFor(500));
    tWndSonarTest* w = FocusedSonarTest();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(SonarTestText(w->title), "Sonar Test Mode : Digital");
    // No grid and no chart: the face across the chart area.
    EXPECT_EQ(unit.LcdPixel(20, 450), Face());
    EXPECT_EQ(unit.LcdPixel(240, 40), Face());
    EXPECT_TRUE(unit.LcdMatchesGolden("test_digital"));
}

} // namespace
