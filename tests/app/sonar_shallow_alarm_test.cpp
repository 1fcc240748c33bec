// The shallow-water alarm on the booted unit over the built-in scene (its depth runs
// between about 17 and 55 ft): the menu's "Enabled" and "Depth" write record 9, and the
// alarm goes up through the Alarms package as the fish alarm does: never while the sonar
// is stopped, at once once it pings in water shallower than the set depth; EXIT
// acknowledges it and leaves the keys to the page.
#include "tests/support/current_range_record.h"
#include "tests/support/screen_windows.h"
#include "tests/support/unit_harness.h"

#include "services/alarms/alarms_package.h"
#include "services/event_generator/package_event_generator.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/source/shallow_alarm.h"
#include "windows/settings_menus/settings_menu_hooks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SonarShallowAlarm : public UnitHarnessTest {
protected:
    // As the menu's "Enabled" and "Depth" rows write it.
    void SetShallow(bool enabled, f32 feet) {
        ASSERT_TRUE(unit.RunOnTask([&] {
            tShallowAlarm alarm;
            alarm.enabled = enabled ? 1 : 0;
            alarm.depthFeet = feet;
            SettingsMenuHooks().writeShallowAlarm(alarm);
        }));
    }
    // As the menu's "Stop sonar" toggles it.
    void SetSonarOn(bool on) {
        ASSERT_TRUE(ChangeCurrentRecord7(unit, [&](tSonarRecord7& range) { range.sonarOn = on ? 1 : 0; }));
    }
};

} // namespace

TEST_F(SonarShallowAlarm, RaisedOnlyWhileTheSonarPingsAndExitLeavesItAcknowledged) {
    ASSERT_TRUE(unit.RunFor(1000));
    const std::string page = FocusedGroupType();
    SetSonarOn(false);
    SetShallow(true, 96.0f);
    tAlarmSettings stored;
    ASSERT_TRUE(unit.RunOnTask([&] { tPackageEventGenerator::GetAlarmSettings(&stored); }));
    EXPECT_EQ(stored.flags & kShallowAlarmFlagBit, kShallowAlarmFlagBit);
    EXPECT_EQ(stored.values[0], 96.0f);
    ASSERT_TRUE(unit.RunFor(3000));
    EXPECT_EQ(tPackageAlarms::TopAlarm(), -1) << "the sonar stopped";
    EXPECT_EQ(unit.TraceCount("alarm 0 raised"), 0u);

    SetSonarOn(true);
    ASSERT_TRUE(unit.RunFor(1500));
    EXPECT_EQ(tPackageAlarms::TopAlarm(), i32(kShallowAlarmId));
    EXPECT_EQ(FocusedGroupType(), "2/" + std::to_string(kShallowAlarmId));
    EXPECT_EQ(unit.TraceCount("alarm 0 raised"), 1u);

    // Acknowledged, it stays down while the water stays shallower than 96 ft.
    ASSERT_TRUE(unit.Click("EXIT"));
    EXPECT_EQ(tPackageAlarms::TopAlarm(), -1);
    EXPECT_EQ(FocusedGroupType(), page);
    ASSERT_TRUE(unit.RunFor(4000));
    EXPECT_EQ(tPackageAlarms::TopAlarm(), -1);
    EXPECT_EQ(unit.TraceCount("alarm 0 raised"), 1u);
    ASSERT_TRUE(unit.Click("MENU"));
    EXPECT_EQ(FocusedGroupType(), "1/0");
    ASSERT_TRUE(unit.Click("EXIT"));

    // Switched off and on again while shallow: raised at once.
    SetShallow(false, 96.0f);
    ASSERT_TRUE(unit.RunFor(500));
    EXPECT_EQ(tPackageAlarms::TopAlarm(), -1);
    SetShallow(true, 96.0f);
    ASSERT_TRUE(unit.RunFor(500));
    EXPECT_EQ(tPackageAlarms::TopAlarm(), i32(kShallowAlarmId));
}
