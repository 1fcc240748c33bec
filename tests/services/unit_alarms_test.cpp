// The Alarms package on a whole unit: raises posted as interrupts (and by the
// EventGenerator's storage check), the alarm windows on the GroupManager's stack, their
// sound, time-outs, Exit and the models that refuse alarms 0-8. The sound is recorded by
// a stand-in installed after the boot.
#include "kernel/kernel_lock.h"
#include "lib/packed_options.h"
#include "services/alarms/alarm_sound.h"
#include "services/alarms/alarms_package.h"
#include "storage/settings/interface_data_storage.h"
#include "support/unit_harness.h"
#include "windows/alarm_window/alarm_window.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/window/window.h"

#include <string>
#include <vector>

namespace {

// What the stand-in heard, in order: "play N" and "stop". Written on the task that serves
// the Alarms package, read by the test between runs to idle.
std::vector<std::string> gHeard;
// The soundOn callback reads this each time it is called, so a test can switch sound without
// installing the recorder again. It outlives a single test, which is why TearDown sets it back to
// true.
bool gSoundOn = true;

// The callbacks capture nothing and work on the two globals above. The record is cleared first, so
// a second boot inside a test starts from an empty list.
void InstallRecordingSound() {
    gHeard.clear();
    tAlarmSound sound;
    sound.soundOn = [] { return gSoundOn; };
    sound.play = [](u32 alarmId) { gHeard.push_back("play " + std::to_string(alarmId)); };
    sound.stop = [] { gHeard.push_back("stop"); };
    SetAlarmSound(sound);
}

using tHeard = std::vector<std::string>;

class UnitAlarms : public ::testing::Test {
protected:
    void SetUp() override { BootAs("Fishfinder"); }
    // The unit goes down first, so its tasks no longer run when the recorder is replaced by an
    // empty sound.
    void TearDown() override {
        unit.ShutDown();
        SetAlarmSound({});
        gSoundOn = true;
    }

    // Usable a second time in a test once the unit has been shut down. The trace is cleared last,
    // so later TraceCount checks do not count lines written during the boot.
    void BootAs(const std::string& model) {
        tHarnessOptions options;
        options.model = model;
        ASSERT_TRUE(unit.Boot(options));
        InstallRecordingSound();
        unit.ClearTrace();
    }

    // Posts the raise from interrupt context, then runs the unit to idle. On return the package
    // has handled it, so window, sound record and trace can be read at once.
    void Raise(u32 alarmId) {
        unit.AsInterrupt([&] { tPackageAlarms::Raise(alarmId); });
        ASSERT_TRUE(unit.Idle());
    }

    // The identity of the window keys go to, as "group/type".
    std::string Focused() const {
        // An alarm window has group 2 and the alarm number as its type, so alarm 9 reads "2/9".
        // Without a focused window the result is "none".
        const tWindow* w = GroupManager().Core()->FocusedWindow();
        if (!w) return "none";
        return std::to_string(w->Identity().group) + "/" + std::to_string(w->Identity().type);
    }
    u16 Overlaid() const { return GroupManager().Core()->OverlaidCount(); }

    tUnitHarness unit;
};

TEST_F(UnitAlarms, RaiseOpensTheWindowAndSoundsOnlyWithAlarmsAndSoundOn) {
    struct tCase {
        bool alarmsOn;
        bool soundOn;
        tHeard heard;
    };
    // A sound needs both switches on. The window and the trace line are expected in all four rows,
    // so switching alarms off silences them but does not hide them.
    const tCase cases[] = {
        {true, true, {"play 9"}},
        {true, false, {}},
        {false, true, {}},
        {false, false, {}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(std::string("alarms ") + (c.alarmsOn ? "on" : "off") + ", sound " + (c.soundOn ? "on" : "off"));
        tPackageAlarms::SetAlarmsOn(c.alarmsOn);
        gSoundOn = c.soundOn;
        // Closing the previous case's window can add a "stop", which must not count for this case.
        gHeard.clear();
        Raise(9);
        EXPECT_EQ(Focused(), "2/9");
        EXPECT_EQ(gHeard, c.heard);
        EXPECT_EQ(unit.TraceCount("alarm 9 raised"), 1u);
        // Closed by EXIT before the next case.
        ASSERT_TRUE(unit.Click("EXIT"));
        EXPECT_EQ(Overlaid(), 0);
        unit.ClearTrace();
    }
}

TEST_F(UnitAlarms, EachRowTimesOutAfterItsTimeOrStaysUntilAcknowledged) {
    struct tCase {
        u32 alarm;
        u32 timeoutMs; // 0: stays
    };
    // Alarms 3 and 6 close after 3 s, 9 and 18 after 5 s; the rows with 0 wait for EXIT.
    const tCase cases[] = {{0, 0}, {2, 0}, {3, 3000}, {6, 3000}, {7, 0}, {8, 0}, {9, 5000}, {18, 5000}};
    for (const tCase& c : cases) {
        SCOPED_TRACE("alarm " + std::to_string(c.alarm));
        const std::string window = "2/" + std::to_string(c.alarm);
        Raise(c.alarm);
        // The window is checked 100 ms before and after its time: for 3000 it must still be there
        // at 2900 and be gone at 3100. A window that stays is watched for just over a minute.
        const u32 wait = c.timeoutMs ? c.timeoutMs : 60000;
        ASSERT_TRUE(unit.RunFor(wait - 100));
        EXPECT_EQ(Focused(), window);
        ASSERT_TRUE(unit.RunFor(200));
        if (c.timeoutMs) {
            EXPECT_EQ(Overlaid(), 0);
            EXPECT_EQ(unit.TraceCount("alarm " + std::to_string(c.alarm) + " timed out"), 1u);
            // The record is not cleared between rows, so the last entry alone is compared.
            EXPECT_EQ(gHeard.back(), "stop");
        } else {
            EXPECT_EQ(Focused(), window);
            // Closed by hand so that the next row starts with no window on the stack.
            ASSERT_TRUE(unit.Click("EXIT"));
            EXPECT_EQ(Overlaid(), 0);
        }
        unit.ClearTrace();
    }
}

// Alarm 0 has no time-out and lies below alarm 9, so whatever closes in this test is closed by
// EXIT.
TEST_F(UnitAlarms, ExitAcknowledgesTheTopAlarmAndTheOneBelowSoundsAgain) {
    Raise(0);
    ASSERT_TRUE(unit.RunFor(1000));
    Raise(9);
    EXPECT_EQ(Focused(), "2/9");
    EXPECT_EQ(Overlaid(), 2);
    ASSERT_TRUE(unit.Click("EXIT"));
    EXPECT_EQ(Focused(), "2/0");
    EXPECT_EQ(unit.TraceCount("alarm 9 acknowledged"), 1u);
    // Closing alarm 9 stops its sound and starts that of alarm 0, which is on top again.
    EXPECT_EQ(gHeard, (tHeard{"play 0", "play 9", "stop", "play 0"}));
    // Its cancelled time-out closes nothing later.
    ASSERT_TRUE(unit.RunFor(6000));
    // The 6 s run is longer than the 5 s time-out of alarm 9, so a timer left running would have
    // fired by now.
    EXPECT_EQ(Focused(), "2/0");
    EXPECT_EQ(unit.TraceCount("timed out"), 0u);
    ASSERT_TRUE(unit.Click("EXIT"));
    EXPECT_EQ(Overlaid(), 0);
    EXPECT_EQ(tPackageAlarms::TopAlarm(), -1);
    EXPECT_EQ(gHeard.back(), "stop");
    // Nothing is active: a further Exit on the page acknowledges nothing.
    ASSERT_TRUE(unit.Click("EXIT"));
    // The two are alarms 9 and 0; the trace was not cleared in between.
    EXPECT_EQ(unit.TraceCount("acknowledged"), 2u);
}

// Alarm 9 is raised at 0 s and alarm 1 on top of it at 2 s. The run ends at 5.1 s, just past the 5
// s of alarm 9.
TEST_F(UnitAlarms, ALowerAlarmTimingOutLeavesTheTopOneSounding) {
    Raise(9);
    ASSERT_TRUE(unit.RunFor(2000));
    Raise(1);
    // Emptied after both raises, so a stop or a new play caused by the lower window closing would
    // show.
    gHeard.clear();
    ASSERT_TRUE(unit.RunFor(3100));
    EXPECT_EQ(unit.TraceCount("alarm 9 timed out"), 1u);
    EXPECT_EQ(Overlaid(), 1);
    EXPECT_EQ(Focused(), "2/1");
    EXPECT_EQ(gHeard, tHeard{}) << "the sound of alarm 1 goes on";
}

// The first time-out would fall at 5 s. The second raise at 4 s moves it to 9 s: still open at 8
// s, closed at 9.1 s.
TEST_F(UnitAlarms, RaisingAgainRestartsTheTimeOutWithoutASecondWindow) {
    Raise(9);
    ASSERT_TRUE(unit.RunFor(4000));
    Raise(9);
    EXPECT_EQ(Overlaid(), 1);
    EXPECT_EQ(gHeard, (tHeard{"play 9", "play 9"}));
    ASSERT_TRUE(unit.RunFor(4000));
    EXPECT_EQ(Focused(), "2/9") << "8 s after the first raise, 4 s after the second";
    ASSERT_TRUE(unit.RunFor(1100));
    EXPECT_EQ(Overlaid(), 0);
    EXPECT_EQ(unit.TraceCount("alarm 9 timed out"), 1u);
}

TEST_F(UnitAlarms, AlarmsZeroToEightAreRefusedOnAModelWithoutTheFirstCapability) {
    // SetUp has already booted the default model, so that unit must go down before another one is
    // booted.
    unit.ShutDown();
    BootAs("FF100");
    // Alarm 9 is raised as well, to show that the refusal ends at 8 and that the sound still works
    // on this model.
    for (u32 alarm = 0; alarm <= 9; ++alarm) Raise(alarm);
    for (u32 alarm = 0; alarm <= 8; ++alarm)
        EXPECT_EQ(unit.TraceCount("alarm " + std::to_string(alarm) + " refused"), 1u) << alarm;
    EXPECT_EQ(Overlaid(), 1);
    EXPECT_EQ(Focused(), "2/9");
    EXPECT_EQ(gHeard, tHeard{"play 9"});
}

TEST_F(UnitAlarms, AnUnknownAlarmIsRefused) {
    // The second number is the largest u32, which would be -1 and pass an upper bound if it were
    // compared as a signed value.
    Raise(19);
    Raise(0xFFFFFFFF);
    EXPECT_EQ(Overlaid(), 0);
    EXPECT_EQ(unit.TraceCount("refused"), 2u);
}

TEST_F(UnitAlarms, StorageRunningLowShowsSettingsMemoryLowAtTheFirstCheck) {
    // Writes 4000-byte items, up to 16 per record, until the storage reports itself low.
    ASSERT_TRUE(unit.RunOnTask([] {
        tInterfaceDataStorage storage;
        std::vector<u8> bytes(4000, 1);
        tPackedOptions big;
        big.Load(bytes.data(), i32(bytes.size()));
        u8 low = 0;
        for (u32 record = 160; record < 200 && !low; ++record) {
            u32 id = record;
            // A failed write leaves this inner loop only; the storage is still asked whether it is
            // low before the next record is tried.
            for (u32 instance = 0; instance < 16; ++instance)
                if (storage.WriteItem(&id, instance, big) != 0) break;
            storage.IsStorageLow(&low);
        }
    }));
    // Runs up to 11 s on the unit's clock, not 11 s more, because filling the storage may already
    // have taken some of that time.
    ASSERT_TRUE(unit.RunFor(11000 - unit.Now()));
    EXPECT_EQ(Focused(), "2/9");
    EXPECT_EQ(unit.TraceCount("alarm 9 raised"), 1u);
}

} // namespace
