// Night mode as a user switches it on, end to end: a fresh default unit (its scene runs)
// started headless on the virtual clock, the Light window opened with a short POWER, UP to
// "Night mode" and ENTER. The open chart turns dark at once, the focused "Standby" reads
// black over its white focus dots, and the chart's menu shows its selected row on a black
// bar. The screen's greys are judged as the LCD shows them at the default light: grey 0
// black, grey 4 (the night faces) 144, grey 11 208, grey 15 white.
#include "tests/support/journey.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace night_mode_journey_test {

namespace {

using namespace fftest;

constexpr u8 kBlack = 0, kNightFace = 144, kWhite = 255;

const char kNightJourney[] = "wait 3000\nidle\nshot lcd n0_day.png\n"
                             "click POWER\nidle\n"
                             "click UP\nidle\n"
                             "click ENTER\nwait 500\nidle\nshot lcd n1_night.png\n"
                             "click DOWN\nidle\nshot lcd n2_standby.png\n"
                             "click EXIT\nwait 1000\nidle\n"
                             "click MENU\nwait 500\nidle\nshot lcd n3_menu.png\n"
                             "quit\n";

// Pixels of the chart's water left of the dialog (x 0..119) and above it, below the
// read-out boxes (y 60..216), in the grey.
int WaterIn(const tShot& s, u8 grey) { return s.Count(grey, 0, 60, 379, 216); }
constexpr int kWater = 157 * 380;

TEST(NightModeJourney, TheChartTurnsDarkAtOnceAndFocusAndSelectionRead) {
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    const tJourneyRun r = RunJourney(unit, kNightJourney);
    ASSERT_EQ(r.status, 0) << r.output;

    // By day the chart's water is white.
    const tShot day = ReadShot(unit, "n0_day");
    ASSERT_EQ(day.w, 480);
    EXPECT_GT(WaterIn(day, kWhite), kWater / 2);

    // Night mode on: no page change, yet the water, history and all, is no longer white.
    const tShot night = ReadShot(unit, "n1_night");
    ASSERT_EQ(night.w, 480);
    EXPECT_LT(WaterIn(night, kWhite), kWater / 100);
    EXPECT_GT(WaterIn(night, kBlack), kWater / 2);

    // "Standby" focused (x 124..355, y 346..380): its face and white focus dots, and the
    // caption in black, the grey most of the rest of its pixels show.
    const tShot standby = ReadShot(unit, "n2_standby");
    ASSERT_EQ(standby.w, 480);
    std::map<u8, int> greys;
    for (int y = 350; y <= 376; ++y)
        for (int x = 200; x <= 280; ++x) ++greys[standby.At(x, y)];
    EXPECT_GT(greys[kNightFace], 0);
    EXPECT_GT(greys[kWhite], 0);
    EXPECT_GT(greys[kBlack], 100) << "the caption's ink";
    EXPECT_EQ(greys[208], 0) << "no light grey caption";

    // The menu over the chart: "Adjust", the selected row, on a black bar; the row below
    // on the night face.
    const tShot menu = ReadShot(unit, "n3_menu");
    ASSERT_EQ(menu.w, 480);
    EXPECT_EQ(menu.At(70, 102), kBlack);
    EXPECT_EQ(menu.At(70, 130), kNightFace);
    EXPECT_GT(menu.Count(208, 95, 92, 160, 112), 40) << "the selected row's light title";
}

} // namespace

} // namespace night_mode_journey_test
