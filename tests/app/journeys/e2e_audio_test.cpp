// Journey: the unit's sound recorded (FISHFINDER_AUDIO_WAV) from a fresh folder, headless
// on the virtual clock. Without keys the recording is silence as long as the run; a key
// click is heard as the key beep at the click's time.
#include "tests/support/emulator_process.h"

#include "tests/support/wav_analysis.h"

#include <gtest/gtest.h>

#include <regex>

namespace e2e_audio_test {

namespace {

using namespace fftest;

struct tRecordedRun {
    int status = -1;
    std::string output;
    tWav wav;
    // The clock when the recording began and when power-off completed it (-1: no line).
    long fromMs = -1, toMs = -1;
    // What sox reads in the file: rate, channels, bits and samples, a line each.
    std::string soxInfo;
};

tRecordedRun RunRecorded(const std::string& script) {
    tUnitFolder unit;
    tRecordedRun run;
    if (!unit.Ok()) return run;
    WriteFile(unit.Path("s.txt"), script);
    const std::string wav = unit.Path("sound.wav");
    tProcess p;
    if (!p.Start({unit.Exe(), "--headless", "--script", "s.txt", "--virtual-time"},
                 {"FISHFINDER_TRACE=1", "FISHFINDER_AUDIO_WAV=" + wav}, unit.Path("out.txt"), unit.Path("")))
        return run;
    run.status = p.Wait(60000);
    run.output = p.Output();
    run.wav = ReadWav(wav);
    run.soxInfo = Shell("soxi -r '" + wav + "'; soxi -c '" + wav + "'; soxi -b '" + wav + "'; soxi -s '" + wav + "'");
    std::smatch m;
    if (std::regex_search(run.output, m, std::regex("Sound recording to .* from (\\d+) ms"))) run.fromMs = std::stol(m[1]);
    if (std::regex_search(run.output, m, std::regex("Sound recording complete at (\\d+) ms"))) run.toMs = std::stol(m[1]);
    return run;
}

constexpr double kMsPerBuffer = 20;

TEST(E2eAudio, ARunWithoutKeysRecordsSilenceAsLongAsTheRun) {
    const tRecordedRun run = RunRecorded("wait 3000\nquit\n");
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_TRUE(run.wav.ok) << "the header's sizes do not match the file";
    EXPECT_EQ(run.wav.rate, 48000u);
    EXPECT_EQ(run.wav.channels, 1u);
    EXPECT_EQ(run.wav.bits, 16u);
    ASSERT_GE(run.fromMs, 0) << run.output;
    ASSERT_GE(run.toMs, 3000) << run.output;
    EXPECT_LE(run.fromMs, kMsPerBuffer);
    EXPECT_NEAR(run.wav.Ms(run.wav.samples.size()), double(run.toMs - run.fromMs), kMsPerBuffer);
    EXPECT_TRUE(Sounds(run.wav.samples).empty());
    // An independent reader agrees with the header.
    EXPECT_EQ(run.soxInfo, "48000\n1\n16\n" + std::to_string(run.wav.samples.size()) + "\n");
}

TEST(E2eAudio, AClickIsHeardAsTheKeyBeepAtItsTime) {
    const tRecordedRun run = RunRecorded("wait 1000\nclick PAGES\nwait 1000\nquit\n");
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_TRUE(run.wav.ok);
    ASSERT_GE(run.fromMs, 0) << run.output;
    EXPECT_NEAR(run.wav.Ms(run.wav.samples.size()), double(run.toMs - run.fromMs), kMsPerBuffer);
    const std::vector<tSound> sounds = Sounds(run.wav.samples);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_NEAR(run.wav.Ms(sounds[0].begin) + double(run.fromMs), 1000, kMsPerBuffer);
    EXPECT_NEAR(run.wav.Ms(sounds[0].Length()), 40, 0.5);
    EXPECT_NEAR(Pitch(run.wav.samples, sounds[0].begin, sounds[0].end, run.wav.rate), 2048, 10);
}

} // namespace

} // namespace e2e_audio_test
