// The shallow-water alarm as a user meets it: the emulator started headless on the virtual
// clock from a fresh folder over the built-in scene, whose depth climbs to about 55 ft by
// 12 s and comes back under 20 ft. Settings > Alarms > Shallow: "Enabled" on, then
// "Depth" typed as 36 ft while the water is deeper; "Shallow Water" shows once the depth
// falls under 36 ft, EXIT closes it and MENU opens the chart's menu as ever.
#include "services/event_generator/event_generator_records.h"
#include "tests/support/journey.h"
#include "tests/support/stored_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace e2e_shallow_alarm_test {

namespace {

using namespace fftest;

const char kJourney[] =
    "wait 12000\n"
    // The chart's menu, its last row "Settings", then "Alarms" and "Shallow".
    "click MENU\nclick UP\nclick ENTER\nclick DOWN\nclick ENTER\nclick ENTER\n"
    // "Enabled" toggled (the toggle closes the Shallow level), Shallow again, "Depth".
    "click ENTER\nclick ENTER\nclick DOWN\nclick RIGHT\n"
    // 0006.0 becomes 0036.0: the tens digit up three times.
    "click RIGHT\nclick RIGHT\nclick UP\nclick UP\nclick UP\nidle\nshot lcd f0_entry.png\n"
    // Back in the Shallow menu: EXIT four times closes it, Alarms, Settings and the menu.
    "click ENTER\nclick EXIT\nclick EXIT\nclick EXIT\nclick EXIT\nidle\nshot lcd f1_deep.png\n"
    "wait 15000\nidle\nshot lcd f2_shallow.png\n"
    "click EXIT\nidle\nshot lcd f3_exit.png\n"
    "click MENU\nidle\nshot lcd f4_menu.png\n"
    "quit\n";

constexpr u8 kSelectedRow = 144;
constexpr u8 kWater = 255;

} // namespace

TEST(ShallowAlarmJourney, EnabledAtADepthTheSceneCrossesItShowsExitClosesItAndMenuWorks) {
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    const tJourneyRun r = RunJourney(unit, kJourney);
    ASSERT_EQ(r.status, 0) << r.output;
    // Raised once, after the menus and not while the water was deeper than 36 ft;
    // acknowledged by EXIT; the chart's menu opens after it.
    EXPECT_EQ(MissingInOrder(r.output, {"menu \"Shallow\" opened", "menu \"Shallow\" opened", "alarm 0 raised",
                                        "alarm 0 acknowledged", "menu \"\" opened", "power off"}),
              "")
        << r.output;
    EXPECT_EQ(CountOf(r.output, "alarm 0 raised"), 1) << r.output;

    const tShot deep = ReadShot(unit, "f1_deep"), shallow = ReadShot(unit, "f2_shallow"),
                exit = ReadShot(unit, "f3_exit"), menu = ReadShot(unit, "f4_menu");
    ASSERT_FALSE(deep.rgb.empty() || shallow.rgb.empty() || exit.rgb.empty() || menu.rgb.empty());
    EXPECT_FALSE(AlarmBoxShows(deep));
    EXPECT_TRUE(AlarmBoxShows(shallow));
    EXPECT_FALSE(AlarmBoxShows(exit));
    // The menu's first row ("Adjust") selected, where the page showed open water.
    EXPECT_EQ(menu.At(240, 102), kSelectedRow);
    EXPECT_EQ(exit.At(240, 102), kWater);

    // Record 9 as the menu wrote it: the shallow switch (bit 0) and 36 ft.
    tAlarmSettings alarms;
    tPackedOptions record;
    ASSERT_TRUE(ReadStoredRecord(unit, kAlarmSettingsRecord, 0, record) && DecodeAlarmSettings(record, alarms));
    EXPECT_EQ(alarms.flags, 0x01);
    EXPECT_FLOAT_EQ(alarms.values[0], 36.0f);
}

} // namespace e2e_shallow_alarm_test
