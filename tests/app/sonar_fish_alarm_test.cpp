// The fish alarm end to end on the booted unit: the alarm menu's "Fish" row toggles bit 4
// of record 9, the EventGenerator hands the record to the sonar server, and from the next
// column on a fish the server's detector closes raises its alarm in the Alarms package.
#include "tests/support/alarm_sound_log.h"
#include "tests/support/screen_windows.h"
#include "tests/support/unit_harness.h"

#include "services/alarms/alarms_package.h"
#include "services/event_generator/package_event_generator.h"
#include "sonar/fish/fish_alarm_switch.h"
#include "sonar/server/sonar_server.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/menus/menu_item_records.h"
#include "windows/window/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr u32 kFishRow = MenuRecordType(80);

class SonarFishAlarm : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(unit.Boot(tHarnessOptions{})); }
    void TearDown() override {
        unit.ShutDown();
        SetAlarmSound({});
    }

    i32 RowSlot(u32 slot) {
        i32 result = -1;
        EXPECT_TRUE(unit.RunOnTask([&] {
            tMenuCall call;
            call.item = 80;
            result = RunMenuSlot(kFishRow, slot, call);
        }));
        return result;
    }
    bool ServerSwitch() {
        bool on = false;
        EXPECT_TRUE(unit.RunOnTask([&] {
            tMutexGuard hold(SonarServer().Mutex());
            on = SonarServer().FishAlarmSwitch();
        }));
        return on;
    }
    // A class 2 fish through channel 0's detector, as the column processing hands it on.
    void FeedFish() {
        EXPECT_TRUE(unit.RunOnTask([&] {
            tMutexGuard hold(SonarServer().Mutex());
            std::vector<u8> column(1920, 0);
            u32 number = 1000;
            SonarServer().FishTracker(0).SetGeometry(0.05f, 0, 0, 0);
            SonarServer().DetectFish(0, column.data(), 0, 100, 1500, number++);
            for (i32 c = 0; c < 6; ++c) {
                for (i32 r = 600; r < 608; ++r) column[size_t(r)] = 215;
                SonarServer().DetectFish(0, column.data(), 0, 100, 1500, number++);
            }
            column.assign(1920, 0);
            SonarServer().DetectFish(0, column.data(), 0, 100, 1500, number++);
        }));
    }

    static bool AlarmShows() { return FocusedGroupType().rfind("2/", 0) == 0; }

    tUnitHarness unit;
};

} // namespace

TEST_F(SonarFishAlarm, FishRowTogglesRecord9Bit4AndTheServerRaisesTheClassAlarm) {
    EXPECT_EQ(RowSlot(3), 0);
    EXPECT_FALSE(ServerSwitch());
    FeedFish();
    ASSERT_TRUE(unit.Idle());
    EXPECT_EQ(tPackageAlarms::TopAlarm(), -1) << "switch off: stored, no alarm";

    EXPECT_EQ(RowSlot(0), 1);
    EXPECT_EQ(RowSlot(3), 1);
    EXPECT_TRUE(ServerSwitch());
    tAlarmSettings alarms;
    ASSERT_TRUE(unit.RunOnTask([&] { tPackageEventGenerator::GetAlarmSettings(&alarms); }));
    EXPECT_EQ(alarms.flags, kFishAlarmFlagBit) << "the depth alarms' bits 0-3 untouched";
    FeedFish();
    ASSERT_TRUE(unit.Idle());
    EXPECT_EQ(tPackageAlarms::TopAlarm(), 4) << "class 2";

    EXPECT_EQ(RowSlot(0), 1);
    EXPECT_EQ(RowSlot(3), 0);
    EXPECT_FALSE(ServerSwitch());
}

// The built-in scene has fish all around: a fish closes every few columns. The alarm
// shows while they come and sounds once; EXIT closes and silences it, and for the fish
// alarm's 3 s nothing opens over the page, so MENU and PAGES reach their windows.
TEST_F(SonarFishAlarm, WithFishAllAroundExitLeavesTheKeysToThePageForTheAlarmsTimeOut) {
    LogAlarmSounds();
    const std::string page = FocusedGroupType();
    EXPECT_EQ(RowSlot(0), 1);
    ASSERT_TRUE(unit.RunFor(20000));
    ASSERT_TRUE(AlarmShows()) << FocusedGroupType();
    EXPECT_EQ(GroupManager().Core()->OverlaidCount(), 1) << "one fish alarm window";
    ASSERT_EQ(gHeardAlarmSounds.size(), 1u) << "sounded once, not on every fish";

    ASSERT_TRUE(unit.Click("EXIT"));
    EXPECT_EQ(FocusedGroupType(), page) << "EXIT closed the alarm shown";
    EXPECT_EQ(gHeardAlarmSounds.back(), "stop");
    gHeardAlarmSounds.clear();
    ASSERT_TRUE(unit.Click("MENU"));
    EXPECT_EQ(FocusedGroupType(), "1/0");
    ASSERT_TRUE(unit.Click("EXIT"));
    ASSERT_TRUE(unit.Click("PAGES"));
    EXPECT_EQ(FocusedGroupType(), "1/1");
    ASSERT_TRUE(unit.Click("PAGES"));
    ASSERT_TRUE(unit.RunFor(2400));
    EXPECT_FALSE(AlarmShows()) << "within 3 s of EXIT";
    EXPECT_TRUE(gHeardAlarmSounds.empty());

    // A fish found after the quiet time shows the alarm again, once.
    ASSERT_TRUE(unit.RunFor(3000));
    EXPECT_TRUE(AlarmShows()) << FocusedGroupType();
    EXPECT_EQ(gHeardAlarmSounds.size(), 1u);
}
