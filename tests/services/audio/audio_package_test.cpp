// The Audio package in the booted unit on the virtual clock, heard through its recording
// (FISHFINDER_AUDIO_WAV): record 3 and the words it hands on, the key sounds and their
// gates, the Mute audio row, sounds replacing each other, and sound lasting as long in
// the output as in virtual time.
#include "services/audio/audio_engine.h"
#include "services/audio/audio_package.h"
#include "services/audio/sound_options.h"
#include "services/audio/tone_player.h"

#include "lib/settings/packed_options.h"
#include "services/event_generator/event_generator_server.h"
#include "storage/settings/interface_data_storage.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unit_harness.h"
#include "tests/support/wav_analysis.h"
#include "windows/group_manager/group_manager_messages.h"
#include "windows/menus/menu_item_records.h"
#include "windows/settings_menus/restore_defaults.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace audio_package_test {

namespace {

using fftest::Pitch;
using fftest::Sounds;
using fftest::tSound;
using fftest::tWav;

constexpr u32 kMuteAudioItem = 15;
constexpr double kMsPerBuffer = 20;

class AudioPackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("FISHFINDER_AUDIO_WAV", wavPath.c_str(), 1);
        const ::testing::AssertionResult booted = unit.Boot();
        ::unsetenv("FISHFINDER_AUDIO_WAV");
        ASSERT_TRUE(booted);
    }
    void TearDown() override { unit.ShutDown(); }

    void OnTask(std::function<void()> call) { ASSERT_TRUE(unit.RunOnTask(std::move(call))); }

    tSoundOptions Options() {
        tSoundOptions options;
        OnTask([&] { tPackageAudio::GetSoundOptions(&options); });
        return options;
    }
    void SetOptions(const tSoundOptions& options) {
        OnTask([&] { tPackageAudio::SetSoundOptions(options); });
    }

    // Powers the sound off as power-off does and reads the recording.
    tWav Recording() {
        OnTask([] { AudioEngineStop(); });
        return fftest::ReadWav(wavPath);
    }

    // The sounds of a recording that begin in [fromMs, toMs).
    static std::vector<tSound> SoundsBetween(const tWav& wav, double fromMs, double toMs) {
        std::vector<tSound> out;
        for (const tSound& s : Sounds(wav.samples))
            if (wav.Ms(s.begin) >= fromMs && wav.Ms(s.begin) < toMs) out.push_back(s);
        return out;
    }

    tTempFolder folder{"ff_audio_"};
    std::string wavPath = folder / "sound.wav";
    tUnitHarness unit;
};

TEST_F(AudioPackageTest, RecordThreeDefaultsRoundTripAndWordsHandedOn) {
    EXPECT_EQ(Options(), (tSoundOptions{1, 1, 0, 1024}));
    // The defaults were written back.
    bool stored = false;
    OnTask([&] {
        u32 record = kSoundOptionsRecord;
        tPackedOptions content;
        stored = tInterfaceDataStorage().ReadItem(&record, 0, content) == 0 && content.ContentLength() == 8;
    });
    EXPECT_TRUE(stored);

    const tSoundOptions set{0, 1, 2, 700};
    SetOptions(set);
    EXPECT_EQ(Options(), set);
    u32 words[3] = {};
    OnTask([&] { EventGenerator().GetSoundOptions(words); });
    EXPECT_EQ(words[0], 0x100u);
    EXPECT_EQ(words[1], 2u);
    EXPECT_EQ(words[2], 700u);

    // A record cut short reads as the defaults.
    OnTask([] {
        u32 record = kSoundOptionsRecord;
        tPackedOptions cut;
        cut << u8(0) << u8(0) << u8(2);
        tInterfaceDataStorage().WriteItem(&record, 0, cut);
    });
    EXPECT_EQ(Options(), tSoundOptions{});
}

TEST_F(AudioPackageTest, SoundOptionWordsPackOnAndBeepIntoTheFirstWord) {
    const tSoundOptionWords w = SoundOptionWords({1, 1, 2, 512});
    EXPECT_EQ(w.words[0], 0x101u);
    EXPECT_EQ(w.words[1], 2u);
    EXPECT_EQ(w.words[2], 512u);
    EXPECT_TRUE(KeySoundsOn(w));
    EXPECT_FALSE(KeySoundsOn(SoundOptionWords({1, 0, 0, 1024})));
    EXPECT_FALSE(KeySoundsOn(SoundOptionWords({0, 1, 0, 1024})));
}

// The GroupManager's key beep and flutter, through the words it was handed: each case
// sets the options, then asks for both a second apart.
TEST_F(AudioPackageTest, KeyBeepAndFlutterSoundOnlyWithSoundAndBeepOn) {
    struct tCase {
        u8 on, beep;
        bool heard;
    };
    const tCase cases[] = {{1, 1, true}, {0, 1, false}, {1, 0, false}, {0, 0, false}, {1, 1, true}};
    std::vector<u32> beepAt;
    for (const tCase& c : cases) {
        SetOptions({c.on, c.beep, 0, 1024});
        ASSERT_TRUE(unit.RunFor(500));
        beepAt.push_back(unit.Now());
        ASSERT_EQ(unit.Post<tMsgGMKeyBeep>(kGroupManagerPackageId), 0);
        ASSERT_TRUE(unit.RunFor(500));
        ASSERT_EQ(unit.Post<tMsgGMKeyFlutter>(kGroupManagerPackageId), 0);
        ASSERT_TRUE(unit.RunFor(500));
    }
    const tWav wav = Recording();
    ASSERT_TRUE(wav.ok);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const double t = beepAt[i];
        const std::vector<tSound> beep = SoundsBetween(wav, t - kMsPerBuffer, t + kMsPerBuffer);
        const std::vector<tSound> flutter = SoundsBetween(wav, t + 500 - kMsPerBuffer, t + 500 + kMsPerBuffer);
        if (!cases[i].heard) {
            EXPECT_TRUE(SoundsBetween(wav, t - kMsPerBuffer, t + 1000).empty());
            continue;
        }
        ASSERT_EQ(beep.size(), 1u);
        EXPECT_NEAR(wav.Ms(beep[0].Length()), 40, 0.5);
        EXPECT_NEAR(Pitch(wav.samples, beep[0].begin, beep[0].end, wav.rate), 2048, 10);
        // Flutter: 30 ms of 512 Hz, 30 ms of silence, 30 ms of 512 Hz (a half wave dies
        // away into each silence).
        const std::vector<tSound> parts = Sounds(
            std::vector<i16>(wav.samples.begin() + flutter.at(0).begin, wav.samples.begin() + flutter.at(0).begin + 48 * 120),
            48 * 10);
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_NEAR(wav.Ms(parts[0].Length()), 30, 1.1);
        EXPECT_NEAR(wav.Ms(parts[1].begin), 60, 0.1);
        EXPECT_NEAR(wav.Ms(parts[1].Length()), 30, 1.1);
        EXPECT_NEAR(Pitch(wav.samples, flutter[0].begin, flutter[0].begin + 48 * 30, wav.rate), 512, 5);
    }
}

TEST_F(AudioPackageTest, ANewSoundReplacesTheOldWithinOneBuffer) {
    OnTask([] { tPackageAudio::PlayAlarmSequence(7, 0); }); // 1024 / 967 Hz for ever
    ASSERT_TRUE(unit.RunFor(1010));
    const double replacedAt = unit.Now();
    OnTask([] { tPackageAudio::PlayKeyBeep(); });
    ASSERT_TRUE(unit.RunFor(500));
    const double stoppedAt = unit.Now();
    OnTask([] { tPackageAudio::PlayAlarmSequence(7, 1); }); // the sweep, for ever
    ASSERT_TRUE(unit.RunFor(300));
    OnTask([] { tPackageAudio::StopSound(); });
    const double silentAt = unit.Now();
    ASSERT_TRUE(unit.RunFor(300));
    const tWav wav = Recording();
    ASSERT_TRUE(wav.ok);
    const std::vector<tSound> sounds = Sounds(wav.samples);
    // The alarm runs straight into the beep; the sweep comes after a silence.
    ASSERT_EQ(sounds.size(), 2u);
    const size_t at = size_t(replacedAt * 48);
    EXPECT_NEAR(Pitch(wav.samples, at - 48 * 160, at - 48 * 20, wav.rate), (1024 + 967) / 2.0, 40);
    // The beep's 40 ms end the first sound, and began within a buffer of the call.
    const size_t beepStart = sounds[0].end - 48 * 40;
    EXPECT_NEAR(wav.Ms(beepStart), replacedAt, kMsPerBuffer);
    EXPECT_NEAR(Pitch(wav.samples, beepStart + 48, sounds[0].end - 48, wav.rate), 2048, 10);
    EXPECT_NEAR(Pitch(wav.samples, beepStart - 48 * 100, beepStart - 48, wav.rate), (1024 + 967) / 2.0, 40);
    // The sweep from its call to the stop.
    EXPECT_NEAR(wav.Ms(sounds[1].begin), stoppedAt, kMsPerBuffer);
    EXPECT_NEAR(wav.Ms(sounds[1].end), silentAt, kMsPerBuffer + 1);
}

TEST_F(AudioPackageTest, OneSecondOfToneLastsOneSecondOfVirtualTime) {
    const u32 start = unit.Now();
    ASSERT_TRUE(unit.RunFor(333));
    const u32 playAt = unit.Now();
    OnTask([] {
        tAudioSequenceRef sequence = NewAudioSequence();
        ASSERT_TRUE(sequence);
        sequence->Append(new tAudioNote(1000, 1000));
        tPackageAudio::PlaySequence(sequence);
    });
    ASSERT_TRUE(unit.RunFor(1700));
    const u32 end = unit.Now();
    const tWav wav = Recording();
    ASSERT_TRUE(wav.ok);
    EXPECT_EQ(wav.rate, 48000u);
    // The recording is as long as the time it covered, within a buffer.
    EXPECT_NEAR(wav.Ms(wav.samples.size()), double(end - start), kMsPerBuffer);
    const std::vector<tSound> sounds = Sounds(wav.samples);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_NEAR(wav.Ms(sounds[0].begin), playAt, kMsPerBuffer);
    EXPECT_NEAR(wav.Ms(sounds[0].Length()), 1000, 0.6); // plus at most the dying half wave
    EXPECT_NEAR(Pitch(wav.samples, sounds[0].begin, sounds[0].end, wav.rate), 1000, 2);
}

TEST_F(AudioPackageTest, SoundOffStopsWhatPlaysAndKeepsItSilent) {
    OnTask([] { tPackageAudio::PlayAlarmSequence(0); });
    ASSERT_TRUE(unit.RunFor(300));
    const double offAt = unit.Now();
    SetOptions({0, 1, 0, 1024});
    ASSERT_TRUE(unit.RunFor(200));
    OnTask([] { tPackageAudio::PlayAlarmSequence(1); });
    ASSERT_TRUE(unit.RunFor(200));
    const tWav wav = Recording();
    const std::vector<tSound> sounds = Sounds(wav.samples);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_NEAR(wav.Ms(sounds[0].end), offAt, kMsPerBuffer + 1);
}

TEST_F(AudioPackageTest, MuteAudioRowTogglesTheSoundByteAndShowsItsState) {
    auto slot = [&](u32 s) {
        i32 result = -1;
        OnTask([&] {
            tMenuCall call;
            call.item = kMuteAudioItem;
            result = RunMenuSlot(MenuRecordType(kMuteAudioItem), s, call);
        });
        return result;
    };
    EXPECT_EQ(slot(3), 0);
    slot(0);
    EXPECT_EQ(Options().soundOn, 0);
    EXPECT_EQ(slot(3), 1);
    // Muted, a key beep stays silent.
    ASSERT_EQ(unit.Post<tMsgGMKeyBeep>(kGroupManagerPackageId), 0);
    ASSERT_TRUE(unit.RunFor(200));
    slot(0);
    EXPECT_EQ(Options(), tSoundOptions{});
    EXPECT_EQ(slot(3), 0);
    // The change was saved: it outlives a restart.
    slot(0);
    ASSERT_TRUE(unit.Restart());
    EXPECT_EQ(Options().soundOn, 0);
}

// Restore defaults deletes record 3: a muted unit sounds again at once, not only after
// the next change of its sound options.
TEST_F(AudioPackageTest, RestoreDefaultsUnmutesAMutedUnit) {
    SetOptions({0, 1, 0, 1024});
    OnTask([] { RestoreDefaults(); });
    ASSERT_TRUE(unit.RunFor(500));
    EXPECT_EQ(Options(), tSoundOptions{});
    const double beepAt = unit.Now();
    ASSERT_EQ(unit.Post<tMsgGMKeyBeep>(kGroupManagerPackageId), 0);
    ASSERT_TRUE(unit.RunFor(200));
    const std::vector<tSound> sounds = SoundsBetween(Recording(), beepAt - 1, beepAt + 200);
    ASSERT_EQ(sounds.size(), 1u);
}

} // namespace

} // namespace audio_package_test
