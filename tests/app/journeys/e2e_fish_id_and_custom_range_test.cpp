// Two journeys over the chart of the built-in scene, headless from fresh folders, keys
// only: Fish ID switched on from the chart's menu marks the fish with symbols and depths
// over the chart and its zoom; a custom range of 10 to 20 ft after 20 s of scene draws the
// stored columns with what they held at those depths.
#include "tests/support/journey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace e2e_fish_id_and_custom_range_test {

using namespace fftest;

constexpr u8 kInk = 0;
constexpr u8 kWhite = 255;

// Ink in the chart's water (x 0..420, rows 60..439: under the data boxes, left of the
// scale, above the frequency's label). With Fish ID on the water is drawn clear and
// only the fish's symbols and depths are ink there.
int WaterInk(const tShot& s) { return s.Count(kInk, 0, 60, 420, 439); }

// MENU, DOWN x5 (Fish ID), ENTER, EXIT, as the steps; 40 s of scene; ZIN.
TEST(FishIdJourney, TheFishShowAsSymbolsWithTheirDepthsOverTheChartAndItsZoom) {
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    const tJourneyRun r = RunJourney(unit, "wait 2000\nidle\n" + Clicks("MENU", 1) + Clicks("DOWN", 5) +
                                               Clicks("ENTER", 1) + Clicks("EXIT", 1) +
                                               "wait 40000\nidle\nshot lcd fish.png\n" + Clicks("ZIN", 1) +
                                               "wait 3000\nidle\nshot lcd fish_zoom.png\nquit\n");
    ASSERT_EQ(r.status, 0) << r.output;
    const tShot fish = ReadShot(unit, "fish");
    const tShot zoom = ReadShot(unit, "fish_zoom");
    ASSERT_EQ(fish.w, 480);
    ASSERT_EQ(zoom.w, 480);
    EXPECT_GT(WaterInk(fish), 1000) << "symbols and depths over the chart";
    EXPECT_GT(WaterInk(zoom), 1000) << "and over its zoom";
}

// Range > Custom (the last entry), Upper +010 (RIGHT x2, UP), Lower 020 (RIGHT, DOWN x4),
// OK, after 20 s of scene at the automatic range (0..60 ft then).
TEST(CustomRangeJourney, ARangeFromTenFeetShowsTheStoredColumnsAtItsDepths) {
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    const std::string script = "wait 20000\nidle\nshot lcd before.png\n" + Clicks("MENU", 1) + Clicks("DOWN", 1) +
                               Clicks("ENTER", 1) + Clicks("DOWN", 25) + Clicks("ENTER", 1) +
                               // Upper: edit, the tens digit up, done; Lower: edit, tens down to 2, done.
                               Clicks("ENTER", 1) + Clicks("RIGHT", 2) + Clicks("UP", 1) + Clicks("ENTER", 1) +
                               Clicks("DOWN", 1) + Clicks("ENTER", 1) + Clicks("RIGHT", 1) + Clicks("DOWN", 4) +
                               Clicks("ENTER", 1) + Clicks("DOWN", 1) + Clicks("ENTER", 1) + Clicks("EXIT", 2) +
                               "shot lcd custom.png\nquit\n";
    const tJourneyRun r = RunJourney(unit, script);
    ASSERT_EQ(r.status, 0) << r.output;
    tSonarRecord7 range;
    ASSERT_TRUE(ReadStoredRecord7(unit, 0, range));
    EXPECT_EQ(range.rangeStart, 10.0f);
    EXPECT_EQ(range.rangeEnd, 20.0f);
    const tShot before = ReadShot(unit, "before");
    const tShot custom = ReadShot(unit, "custom");
    ASSERT_EQ(before.w, 480);
    ASSERT_EQ(custom.w, 480);
    // 0..60 ft on 480 rows before (8 rows a foot), 10..20 ft after (48 rows a foot): row y
    // now shows the depth of row 80 + y / 6 before. The chart moved on while the keys were
    // pressed; the move that makes the most pixels agree is taken.
    double agreeing = 0;
    for (int shift = 0; shift <= 150; ++shift) {
        int same = 0, pixels = 0;
        for (int y = 60; y < 440; y += 2)
            for (int x = shift; x < 400; x += 2) {
                same += (before.At(x, 80 + y / 6) == kWhite) == (custom.At(x - shift, y) == kWhite);
                ++pixels;
            }
        agreeing = std::max(agreeing, double(same) / pixels);
    }
    EXPECT_GT(agreeing, 0.9) << "water and echoes where the stored columns held them";
}

} // namespace e2e_fish_id_and_custom_range_test
