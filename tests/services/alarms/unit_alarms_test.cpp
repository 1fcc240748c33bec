// The Alarms package on a whole unit: raises posted as interrupts (and by the
// EventGenerator's storage check), the alarm windows on the GroupManager's stack, their
// sound, time-outs, Exit and the models that refuse alarms 0-8. The sound calls are
// heard by a stand-in installed after the boot; the sequences themselves through the
// Audio package's recording.
#include "kernel/kernel_lock.h"
#include "lib/settings/packed_options.h"
#include "services/alarms/alarm_sound.h"
#include "services/alarms/alarms_package.h"
#include "services/audio/audio_package.h"
#include "storage/settings/interface_data_storage.h"
#include "tests/support/alarm_sound_log.h"
#include "tests/support/screen_windows.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unit_harness.h"
#include "tests/support/wav_analysis.h"
#include "windows/alarm_window/alarm_window.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/window/window.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using tHeard = std::vector<std::string>;

class UnitAlarms : public ::testing::Test {
protected:
    void SetUp() override { BootAs("Fishfinder"); }
    void TearDown() override {
        unit.ShutDown();
        SetAlarmSound({});
        gAlarmSoundOn = true;
    }

    void BootAs(const std::string& model) {
        tHarnessOptions options;
        options.model = model;
        ASSERT_TRUE(unit.Boot(options));
        LogAlarmSounds();
        unit.ClearTrace();
    }

    void Raise(u32 alarmId) {
        unit.AsInterrupt([&] { tPackageAlarms::Raise(alarmId); });
        ASSERT_TRUE(unit.Idle());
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
    const tCase cases[] = {
        {true, true, {"play 9"}},
        {true, false, {}},
        {false, true, {}},
        {false, false, {}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(std::string("alarms ") + (c.alarmsOn ? "on" : "off") + ", sound " + (c.soundOn ? "on" : "off"));
        tPackageAlarms::SetAlarmsOn(c.alarmsOn);
        gAlarmSoundOn = c.soundOn;
        gHeardAlarmSounds.clear();
        Raise(9);
        EXPECT_EQ(FocusedGroupType(), "2/9");
        EXPECT_EQ(gHeardAlarmSounds, c.heard);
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
    const tCase cases[] = {{0, 0}, {2, 0}, {3, 3000}, {6, 3000}, {7, 0}, {8, 0}, {9, 5000}, {18, 5000}};
    for (const tCase& c : cases) {
        SCOPED_TRACE("alarm " + std::to_string(c.alarm));
        const std::string window = "2/" + std::to_string(c.alarm);
        Raise(c.alarm);
        // A row that stays is watched for twice the longest time-out of any row.
        const u32 wait = c.timeoutMs ? c.timeoutMs : 10000;
        ASSERT_TRUE(unit.RunFor(wait - 100));
        EXPECT_EQ(FocusedGroupType(), window);
        ASSERT_TRUE(unit.RunFor(200));
        if (c.timeoutMs) {
            EXPECT_EQ(Overlaid(), 0);
            EXPECT_EQ(unit.TraceCount("alarm " + std::to_string(c.alarm) + " timed out"), 1u);
            EXPECT_EQ(gHeardAlarmSounds.back(), "stop");
        } else {
            EXPECT_EQ(FocusedGroupType(), window);
            ASSERT_TRUE(unit.Click("EXIT"));
            EXPECT_EQ(Overlaid(), 0);
        }
        unit.ClearTrace();
    }
}

TEST_F(UnitAlarms, ExitAcknowledgesTheTopAlarmAndTheOneBelowSoundsAgain) {
    Raise(0);
    ASSERT_TRUE(unit.RunFor(1000));
    Raise(9);
    EXPECT_EQ(FocusedGroupType(), "2/9");
    EXPECT_EQ(Overlaid(), 2);
    ASSERT_TRUE(unit.Click("EXIT"));
    EXPECT_EQ(FocusedGroupType(), "2/0");
    EXPECT_EQ(unit.TraceCount("alarm 9 acknowledged"), 1u);
    EXPECT_EQ(gHeardAlarmSounds, (tHeard{"play 0", "play 9", "stop", "play 0"}));
    // Its cancelled time-out closes nothing later.
    ASSERT_TRUE(unit.RunFor(6000));
    EXPECT_EQ(FocusedGroupType(), "2/0");
    EXPECT_EQ(unit.TraceCount("timed out"), 0u);
    ASSERT_TRUE(unit.Click("EXIT"));
    EXPECT_EQ(Overlaid(), 0);
    EXPECT_EQ(tPackageAlarms::TopAlarm(), -1);
    EXPECT_EQ(gHeardAlarmSounds.back(), "stop");
    // Nothing is active: a further Exit on the page acknowledges nothing.
    ASSERT_TRUE(unit.Click("EXIT"));
    EXPECT_EQ(unit.TraceCount("acknowledged"), 2u);
}

TEST_F(UnitAlarms, ALowerAlarmTimingOutLeavesTheTopOneSounding) {
    Raise(9);
    ASSERT_TRUE(unit.RunFor(2000));
    Raise(1);
    gHeardAlarmSounds.clear();
    ASSERT_TRUE(unit.RunFor(3100));
    EXPECT_EQ(unit.TraceCount("alarm 9 timed out"), 1u);
    EXPECT_EQ(Overlaid(), 1);
    EXPECT_EQ(FocusedGroupType(), "2/1");
    EXPECT_EQ(gHeardAlarmSounds, tHeard{}) << "the sound of alarm 1 goes on";
}

TEST_F(UnitAlarms, RaisingAgainOnlyRestartsTheTimeOut) {
    Raise(9);
    ASSERT_TRUE(unit.RunFor(4000));
    Raise(9);
    EXPECT_EQ(Overlaid(), 1);
    EXPECT_EQ(gHeardAlarmSounds, tHeard{"play 9"}) << "no second window, no second sound";
    ASSERT_TRUE(unit.RunFor(4000));
    EXPECT_EQ(FocusedGroupType(), "2/9") << "8 s after the first raise, 4 s after the second";
    ASSERT_TRUE(unit.RunFor(1100));
    EXPECT_EQ(Overlaid(), 0);
    EXPECT_EQ(unit.TraceCount("alarm 9 timed out"), 1u);
}

// The detector raises a fish alarm for every fish it finds, in any of four size classes.
TEST_F(UnitAlarms, FishAlarmsShowAsOneAndStayQuietForTheirTimeOutAfterExit) {
    Raise(4);
    Raise(3);
    ASSERT_TRUE(unit.RunFor(2000));
    Raise(6);
    ASSERT_TRUE(unit.RunFor(2000));
    EXPECT_EQ(FocusedGroupType(), "2/4") << "4 s after the first fish, 2 s after the last";
    EXPECT_EQ(Overlaid(), 1);
    EXPECT_EQ(gHeardAlarmSounds, tHeard{"play 4"});

    // A fish found before EXIT but served after it shows nothing.
    unit.AsInterrupt([] {
        tPackageAlarms::AcknowledgeTop();
        tPackageAlarms::Raise(5);
    });
    ASSERT_TRUE(unit.Idle());
    EXPECT_EQ(Overlaid(), 0);
    EXPECT_EQ(gHeardAlarmSounds, (tHeard{"play 4", "stop"}));
    ASSERT_TRUE(unit.RunFor(2900));
    Raise(3);
    EXPECT_EQ(Overlaid(), 0) << "2.9 s after EXIT";
    // Another alarm is not held back.
    Raise(9);
    EXPECT_EQ(FocusedGroupType(), "2/9");
    ASSERT_TRUE(unit.Click("EXIT"));
    Raise(9);
    EXPECT_EQ(FocusedGroupType(), "2/9");
    ASSERT_TRUE(unit.Click("EXIT"));
    ASSERT_TRUE(unit.RunFor(100));
    Raise(3);
    EXPECT_EQ(FocusedGroupType(), "2/3") << "past the quiet time";
    EXPECT_EQ(gHeardAlarmSounds.back(), "play 3");

    // Closed by its time-out, a fish alarm shows again at the next fish.
    ASSERT_TRUE(unit.RunFor(3100));
    EXPECT_EQ(Overlaid(), 0);
    Raise(5);
    EXPECT_EQ(FocusedGroupType(), "2/5");
}

TEST_F(UnitAlarms, AlarmsZeroToEightAreRefusedOnAModelWithoutTheFirstCapability) {
    unit.ShutDown();
    BootAs("FF100");
    for (u32 alarm = 0; alarm <= 9; ++alarm) Raise(alarm);
    for (u32 alarm = 0; alarm <= 8; ++alarm)
        EXPECT_EQ(unit.TraceCount("alarm " + std::to_string(alarm) + " refused"), 1u) << alarm;
    EXPECT_EQ(Overlaid(), 1);
    EXPECT_EQ(FocusedGroupType(), "2/9");
    EXPECT_EQ(gHeardAlarmSounds, tHeard{"play 9"});
}

TEST_F(UnitAlarms, AnUnknownAlarmIsRefused) {
    Raise(19);
    Raise(0xFFFFFFFF);
    EXPECT_EQ(Overlaid(), 0);
    EXPECT_EQ(unit.TraceCount("refused"), 2u);
}

TEST_F(UnitAlarms, StorageRunningLowShowsSettingsMemoryLowAtTheFirstCheck) {
    ASSERT_TRUE(unit.RunOnTask([] {
        tInterfaceDataStorage storage;
        std::vector<u8> bytes(4000, 1);
        tPackedOptions big;
        big.Load(bytes.data(), i32(bytes.size()));
        u8 low = 0;
        for (u32 record = 160; record < 200 && !low; ++record) {
            u32 id = record;
            for (u32 instance = 0; instance < 16; ++instance)
                if (storage.WriteItem(&id, instance, big) != 0) break;
            storage.IsStorageLow(&low);
        }
    }));
    ASSERT_TRUE(unit.RunFor(11000 - unit.Now()));
    EXPECT_EQ(FocusedGroupType(), "2/9");
    EXPECT_EQ(unit.TraceCount("alarm 9 raised"), 1u);
}

// The real Audio package recording to a WAV file: which sequence a raise plays.
TEST(UnitAlarmSound, TheRaisePlaysTheAlarmsSequenceInRecordThreesStyle) {
    tTempFolder folder{"ff_alarms_"};
    const std::string wavPath = folder / "sound.wav";
    tUnitHarness unit;
    ::setenv("FISHFINDER_AUDIO_WAV", wavPath.c_str(), 1);
    const ::testing::AssertionResult booted = unit.Boot();
    ::unsetenv("FISHFINDER_AUDIO_WAV");
    ASSERT_TRUE(booted);

    // Fish alarm 3: style 0 (and 2) plays seven notes 2048, 1933, ... Hz of 100 ms each;
    // style 1 six sweeps of 100 ms, the first 2048 -> 1933 Hz. Its pitch 60-100 ms after
    // the start tells them apart. 0: nothing heard.
    struct tCase {
        bool alarmsOn;
        u8 soundOn;
        u32 style;
        double latePitch;
    };
    const tCase cases[] = {
        {true, 1, 0, 2048}, {true, 1, 1, 1956}, {true, 1, 2, 2048}, {true, 1, 7, 2048},
        {true, 0, 0, 0},    {false, 1, 0, 0},   {false, 0, 1, 0},
    };
    std::vector<u32> raisedAt;
    for (const tCase& c : cases) {
        ASSERT_TRUE(unit.RunOnTask([&] { tPackageAudio::SetSoundOptions({c.soundOn, 0, c.style, 1024}); }));
        tPackageAlarms::SetAlarmsOn(c.alarmsOn);
        ASSERT_TRUE(unit.RunFor(3000)); // past the quiet time that EXIT gave the fish alarms
        raisedAt.push_back(unit.Now());
        unit.AsInterrupt([] { tPackageAlarms::Raise(3); });
        ASSERT_TRUE(unit.RunFor(1000));
        const tWindow* focused = GroupManager().Core()->FocusedWindow();
        ASSERT_TRUE(focused && focused->Identity() == (tWindowIdentity{2, 3}));
        ASSERT_TRUE(unit.Click("EXIT"));
        EXPECT_EQ(GroupManager().Core()->OverlaidCount(), 0);
    }
    // Alarm 7 repeats for ever until Exit stops it.
    ASSERT_TRUE(unit.RunOnTask([&] { tPackageAudio::SetSoundOptions({1, 0, 0, 1024}); }));
    tPackageAlarms::SetAlarmsOn(true);
    ASSERT_TRUE(unit.RunFor(200));
    const u32 endlessAt = unit.Now();
    unit.AsInterrupt([] { tPackageAlarms::Raise(7); });
    ASSERT_TRUE(unit.RunFor(2000));
    const u32 exitAt = unit.Now();
    ASSERT_TRUE(unit.Click("EXIT"));
    ASSERT_TRUE(unit.RunFor(1000));
    ASSERT_TRUE(unit.RunOnTask([] { AudioEngineStop(); }));
    const fftest::tWav wav = fftest::ReadWav(wavPath);
    ASSERT_TRUE(wav.ok);
    const auto at = [&](double ms) { return size_t(ms * wav.rate / 1000); };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const tCase& c = cases[i];
        SCOPED_TRACE("alarms " + std::to_string(c.alarmsOn) + ", sound " + std::to_string(c.soundOn) + ", style " +
                     std::to_string(c.style));
        std::vector<fftest::tSound> heard;
        for (const fftest::tSound& s : fftest::Sounds(wav.samples))
            if (wav.Ms(s.begin) >= raisedAt[i] - 20.0 && wav.Ms(s.begin) < raisedAt[i] + 900.0) heard.push_back(s);
        if (c.latePitch == 0) {
            EXPECT_TRUE(heard.empty());
            continue;
        }
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_NEAR(wav.Ms(heard[0].Length()), c.style == 1 ? 600 : 700, 20);
        const size_t start = heard[0].begin;
        EXPECT_NEAR(fftest::Pitch(wav.samples, start, start + at(40), wav.rate), c.style == 1 ? 2025 : 2048, 10);
        EXPECT_NEAR(fftest::Pitch(wav.samples, start + at(60), start + at(100), wav.rate), c.latePitch, 10);
    }
    std::vector<fftest::tSound> endless;
    for (const fftest::tSound& s : fftest::Sounds(wav.samples))
        if (wav.Ms(s.begin) >= endlessAt - 20.0) endless.push_back(s);
    ASSERT_EQ(endless.size(), 1u);
    // It sounded until the release of EXIT (held 100 ms), then stopped within a buffer or two.
    EXPECT_NEAR(wav.Ms(endless[0].end), exitAt + 100.0, 50);
}

} // namespace
