// Alarms as a user meets them: the emulator started headless on the virtual clock from a
// fresh folder.
//
// Settings memory nearly full (the test filled the ".dat" past the store's low mark): the
// storage check raises "Settings Memory Low" about 10 s after start with two 1024 Hz
// notes (heard in the recording, FISHFINDER_AUDIO_WAV); EXIT closes it, or it goes by
// itself after 5 s.
//
// The fish alarm switched on over the built-in scene, which has fish all around: after a
// restart the alarm is back at once and stays while fish come, sounding once; EXIT closes
// it and leaves the keys to the menus long enough to switch the alarm off for good.
#include "host/files/image_file.h"
#include "services/event_generator/event_generator_records.h"
#include "storage/settings/data_store.h"
#include "storage/settings/persistant.h"
#include "tests/support/journey.h"
#include "tests/support/stored_settings.h"
#include "tests/support/wav_analysis.h"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

namespace e2e_alarm_test {

namespace {

using namespace fftest;

// Writes a settings image with records 160 on, 4000 bytes an instance, until the store
// reports that it runs low.
bool WriteLowSettings(const std::string& path) {
    tPersistant image;
    tDataStore store(image);
    store.SetImage(HostImageFileSystem(), path.c_str());
    const std::vector<u8> bytes(4000, 0x5A);
    for (u32 record = 160; record < tDataStore::kRecordIds && !store.IsStorageLow(); ++record) {
        for (u32 instance = 0; instance < tDataStore::kInstances; ++instance)
            if (store.WriteItem(record, instance, bytes.data(), u32(bytes.size())) != 0) return false;
    }
    store.SaveAll();
    return store.IsStorageLow();
}

struct tRun : tJourneyRun {
    tWav wav;
    long recordingFromMs = -1; // the clock when the recording began
};

tRun RunAlarmJourney(const tUnitFolder& unit, const std::string& script) {
    const std::string wav = unit.Path("sound.wav");
    tRun run;
    static_cast<tJourneyRun&>(run) =
        RunJourney(unit, script, {.env = {"FISHFINDER_TRACE=1", "FISHFINDER_AUDIO_WAV=" + wav}});
    run.wav = ReadWav(wav);
    std::smatch m;
    if (std::regex_search(run.output, m, std::regex("Sound recording to .* from (\\d+) ms")))
        run.recordingFromMs = std::stol(m[1]);
    return run;
}

// The alarm window's frame.
constexpr int kLeft = kAlarmBoxLeft, kTop = kAlarmBoxTop, kRight = kAlarmBoxRight, kBottom = kAlarmBoxBottom;
constexpr u8 kInk = 0;

// Pixels inside the box (its frame left out) that differ from the page under it.
int ChangedInside(const tShot& page, const tShot& shot) {
    int changed = 0;
    for (int y = kTop + 2; y < kBottom - 1; ++y)
        for (int x = kLeft + 2; x < kRight - 1; ++x) changed += page.At(x, y) != shot.At(x, y);
    return changed;
}

// Record 9's fish switch (bit 4 of its flags) as the run left it in the settings image.
bool StoredFishAlarmOn(const tUnitFolder& unit) {
    tAlarmSettings alarms;
    tPackedOptions record;
    if (ReadStoredRecord(unit, kAlarmSettingsRecord, 0, record)) DecodeAlarmSettings(record, alarms);
    return (alarms.flags & 0x10) != 0;
}

class AlarmJourney : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(unit.Ok());
        ASSERT_TRUE(WriteLowSettings(unit.Path("fishfinder.dat")));
    }
    tShot Shot(const std::string& name) { return ReadShot(unit, name); }
    tUnitFolder unit;
};

TEST_F(AlarmJourney, SettingsMemoryLowShowsAfterTheStorageCheckAndExitClosesIt) {
    const tRun r = RunAlarmJourney(unit, "wait 9000\nidle\nshot lcd b0_page.png\n"
                             "wait 2000\nidle\nshot lcd b1_alarm.png\n"
                             "click EXIT\nidle\nshot lcd b2_closed.png\nquit\n");
    ASSERT_EQ(r.status, 0) << r.output;
    const size_t raised = r.output.find("alarm 9 raised");
    ASSERT_NE(raised, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("alarm 9 acknowledged", raised), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("timed out"), std::string::npos) << r.output;

    // The first sound is the alarm's at the first storage check (interval 501 of the
    // EventGenerator, about 10 s in): 1024 Hz for twice 128 ms. EXIT's key beep follows.
    ASSERT_TRUE(r.wav.ok);
    ASSERT_GE(r.recordingFromMs, 0) << r.output;
    const std::vector<tSound> sounds = Sounds(r.wav.samples);
    ASSERT_GE(sounds.size(), 1u);
    const double startMs = r.wav.Ms(sounds[0].begin) + double(r.recordingFromMs);
    EXPECT_GT(startMs, 9900);
    EXPECT_LT(startMs, 10500);
    EXPECT_NEAR(r.wav.Ms(sounds[0].Length()), 256, 20);
    EXPECT_NEAR(Pitch(r.wav.samples, sounds[0].begin, sounds[0].end, r.wav.rate), 1024, 10);

    const tShot page = Shot("b0_page"), alarm = Shot("b1_alarm"), closed = Shot("b2_closed");
    ASSERT_FALSE(page.rgb.empty() || alarm.rgb.empty() || closed.rgb.empty());
    // The box's frame in ink on all four sides, the title and "Press EXIT" inside.
    EXPECT_EQ(alarm.At(kLeft, 240), kInk);
    EXPECT_EQ(alarm.At(kRight, 240), kInk);
    EXPECT_EQ(alarm.At(240, kTop), kInk);
    EXPECT_EQ(alarm.At(240, kBottom), kInk);
    EXPECT_GT(ChangedInside(page, alarm), 1000);
    // Outside the box the page is as it was; after EXIT the box is gone (the live chart
    // shows in its place).
    EXPECT_EQ(alarm.At(kLeft - 10, 240), page.At(kLeft - 10, 240));
    EXPECT_GT(ChangedInside(alarm, closed), 1000);
}

TEST_F(AlarmJourney, SettingsMemoryLowGoesByItselfAfterFiveSeconds) {
    const tRun r = RunAlarmJourney(unit, "wait 9000\nidle\nshot lcd c0_page.png\n"
                             "wait 2000\nidle\nshot lcd c1_alarm.png\n"
                             "wait 3500\nidle\nshot lcd c2_still.png\n"
                             "wait 1600\nidle\nshot lcd c3_gone.png\nquit\n");
    ASSERT_EQ(r.status, 0) << r.output;
    const size_t raised = r.output.find("alarm 9 raised");
    ASSERT_NE(raised, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("alarm 9 timed out", raised), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("acknowledged"), std::string::npos) << r.output;

    const tShot page = Shot("c0_page"), alarm = Shot("c1_alarm"), still = Shot("c2_still"), gone = Shot("c3_gone");
    ASSERT_FALSE(page.rgb.empty() || alarm.rgb.empty() || still.rgb.empty() || gone.rgb.empty());
    EXPECT_GT(ChangedInside(page, alarm), 1000);
    EXPECT_EQ(ChangedInside(alarm, still), 0);
    EXPECT_GT(ChangedInside(still, gone), 1000);
}

} // namespace

namespace {

// MENU > Settings > Alarms, then DOWN to the Fish row, a shot after each step.
std::string ToFishRow(const std::string& prefix) {
    return "click MENU\nidle\nshot lcd " + prefix + "_menu.png\n"
           "click UP\nclick ENTER\nidle\nshot lcd " + prefix + "_settings.png\n"
           "click DOWN\nclick ENTER\nidle\nshot lcd " + prefix + "_alarms.png\n"
           "click DOWN\nidle\nshot lcd " + prefix + "_fish.png\n";
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(FishAlarmJourney, AfterARestartWithFishAllAroundExitLetsTheUserSwitchItOff) {
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    // Switched on, then the unit is turned off.
    const tRun on = RunAlarmJourney(unit, "wait 500\nidle\n" + ToFishRow("a") + "click ENTER\nidle\nshot lcd a_on.png\nquit\n");
    ASSERT_EQ(on.status, 0) << on.output;
    ASSERT_TRUE(StoredFishAlarmOn(unit));

    // Turned on again: the alarm is back within 3 s and stays for the minute the fish come.
    const tRun r = RunAlarmJourney(unit, "wait 3000\nidle\nshot lcd b_back.png\n"
                                    "wait 57000\nidle\nshot lcd b_60s.png\n"
                                    "click EXIT\nidle\nshot lcd b_exit.png\n" +
                                        ToFishRow("b") + "click ENTER\nidle\nshot lcd b_off.png\nquit\n");
    ASSERT_EQ(r.status, 0) << r.output;
    const size_t acknowledged = r.output.find("acknowledged");
    ASSERT_NE(acknowledged, std::string::npos) << r.output;
    EXPECT_EQ(Count(r.output.substr(0, acknowledged), " raised"), 1u) << "one alarm, raised once";
    EXPECT_NE(r.output.find("menu \"Alarms\" opened", acknowledged), std::string::npos) << r.output;
    const tShot back = ReadShot(unit, "b_back"), minute = ReadShot(unit, "b_60s"), closed = ReadShot(unit, "b_exit");
    ASSERT_FALSE(back.rgb.empty() || minute.rgb.empty() || closed.rgb.empty());
    EXPECT_TRUE(AlarmBoxShows(back));
    EXPECT_TRUE(AlarmBoxShows(minute));
    EXPECT_FALSE(AlarmBoxShows(closed));
    for (const char* step : {"b_menu", "b_settings", "b_alarms", "b_fish", "b_off"})
        EXPECT_FALSE(AlarmBoxShows(ReadShot(unit, step))) << step << ": no alarm over the menus";
    // The fish figure (700 ms) played once, not once a fish.
    ASSERT_TRUE(r.wav.ok);
    size_t beforeExit = 0;
    for (const tSound& sound : Sounds(r.wav.samples))
        beforeExit += r.wav.Ms(sound.begin) + double(r.recordingFromMs) < 59900;
    EXPECT_EQ(beforeExit, 1u);
    EXPECT_FALSE(StoredFishAlarmOn(unit));

    // Off it stays after the next start.
    const tRun after = RunAlarmJourney(unit, "wait 10000\nidle\nshot lcd c_page.png\nquit\n");
    ASSERT_EQ(after.status, 0) << after.output;
    EXPECT_EQ(after.output.find(" raised"), std::string::npos) << after.output;
    EXPECT_FALSE(AlarmBoxShows(ReadShot(unit, "c_page")));
    EXPECT_FALSE(StoredFishAlarmOn(unit));
}

} // namespace

} // namespace e2e_alarm_test
