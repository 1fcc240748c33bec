// The factory tone test heard through the unit's recording (FISHFINDER_AUDIO_WAV): on, a
// note repeated until the next call; off, one silent note; mode 3 only sets the level.
#include "factory/tests_package/tests_package.h"

#include "services/audio/audio_package.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unit_harness.h"
#include "tests/support/wav_analysis.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class ToneTestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("FISHFINDER_AUDIO_WAV", wavPath.c_str(), 1);
        const ::testing::AssertionResult booted = unit.Boot({.model = "FF140"});
        ::unsetenv("FISHFINDER_AUDIO_WAV");
        ASSERT_TRUE(booted);
    }
    void TearDown() override { unit.ShutDown(); }

    void Tone(i8 on, u16 frequency, u16 level, u16 mode) {
        ASSERT_TRUE(unit.RunOnTask([=] { tPackageTests().PlayTestTone(on, frequency, level, mode); }));
    }
    u16 Level() {
        tSoundOptions options;
        EXPECT_TRUE(unit.RunOnTask([&] { tPackageAudio::GetSoundOptions(&options); }));
        return options.level;
    }

    tTempFolder folder{"ff_tone_"};
    std::string wavPath = folder / "sound.wav";
    tUnitHarness unit;
};

TEST_F(ToneTestTest, OnRepeatsTheNoteUntilOffAndModeThreeOnlySetsTheLevel) {
    Tone(1, 2048, 700, 3);
    EXPECT_EQ(Level(), 700);
    ASSERT_TRUE(unit.RunFor(300));
    Tone(1, 2048, 2048, 2);
    EXPECT_EQ(Level(), 2048);
    ASSERT_TRUE(unit.RunFor(600));
    Tone(0, 2048, 1024, 2);
    EXPECT_EQ(Level(), 1024);
    ASSERT_TRUE(unit.RunFor(400));
    ASSERT_TRUE(unit.RunOnTask([] { AudioEngineStop(); }));

    const fftest::tWav wav = fftest::ReadWav(wavPath);
    ASSERT_TRUE(wav.ok);
    const std::vector<fftest::tSound> sounds = fftest::Sounds(wav.samples);
    // One sound: the level call played nothing, the 20 ms notes ran on without a gap
    // for the 600 ms, and the silent note ended them.
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_NEAR(wav.Ms(sounds[0].Length()), 600, 40);
    EXPECT_NEAR(fftest::Pitch(wav.samples, sounds[0].begin + 480, sounds[0].end - 480, wav.rate), 2048, 10);
}

} // namespace
