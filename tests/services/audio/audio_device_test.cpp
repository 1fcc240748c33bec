// The wave output on an SDL audio device: SDL's disk driver (SDL_AUDIODRIVER=disk) writes
// what the device played to SDL_DISKAUDIOFILE, which must be the tone put into the ring.
#include "host/audio/wave_ring.h"
#include "host/sdl/sdl_audio.h"
#include "services/audio/tone_player.h"

#include "tests/support/temp_folder.h"
#include "tests/support/wav_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace {

// Sets environment variables for a scope and puts the old values back.
class tScopedEnv {
public:
    tScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~tScopedEnv() {
        if (had_) {
            ::setenv(name_, old_.c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

TEST(AudioDevice, DiskDriverGetsThePcmOfAPlayedTone) {
    tTempFolder folder("ff_audio_device_");
    const std::string file = folder / "device.raw";
    tScopedEnv driver("SDL_AUDIODRIVER", "disk");
    tScopedEnv output("SDL_DISKAUDIOFILE", file);
    tWaveRing& ring = WaveRing();
    ring.Reset();

    tTonePlayer player;
    {
        tAudioSequenceRef sequence = NewAudioSequence();
        ASSERT_TRUE(sequence);
        ASSERT_TRUE(sequence->Append(new tAudioNote(1000, 10000)));
        player.Play(sequence, 1024);
    }
    // The producer's side as the Audio task does it, until 300 ms of the tone have played,
    // recording what the ring played: its buffers, and silence where the producer fell
    // behind (a loaded host may starve this thread for longer than the ring holds).
    std::vector<int16_t> played; // in output order, silence included
    std::vector<int16_t> tone;   // the buffers alone
    auto record = [&](const i16* samples, u32 count) {
        if (samples == nullptr) {
            played.insert(played.end(), count, 0);
            return;
        }
        played.insert(played.end(), samples, samples + count);
        tone.insert(tone.end(), samples, samples + count);
    };
    auto fill = [&] {
        ring.TakePlayed(record);
        for (u32 free = ring.FreeBuffers(); free > 0; --free) {
            player.Render(ring.WriteBuffer(), kWaveBufferSamples);
            ring.Commit();
        }
    };
    fill();
    ASSERT_TRUE(OpenWaveDevice());
    EXPECT_TRUE(WaveDeviceOpen());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (tone.size() < 300 * 48 && std::chrono::steady_clock::now() < deadline) {
        fill();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    CloseWaveDevice();
    EXPECT_FALSE(WaveDeviceOpen());
    ring.TakePlayed(record);
    player.Stop();
    ring.Reset();

    // The file holds what the ring played, sample for sample, after the silence SDL plays
    // while the device is still paused after opening (longer on a loaded host). The
    // device's last call-back may or may not have reached the file, and a buffer in play
    // is not recorded.
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(uint16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8));
    auto firstSound = [](const std::vector<int16_t>& s) {
        return size_t(std::find_if(s.begin(), s.end(), [](int16_t v) { return v != 0; }) - s.begin());
    };
    ASSERT_LT(firstSound(played), played.size());
    ASSERT_GE(firstSound(samples), firstSound(played)) << "the file lacks the start of what the ring played";
    const size_t paused = firstSound(samples) - firstSound(played);
    const size_t common = std::min(samples.size() - paused, played.size());
    ASSERT_GE(common, size_t(300 * 48 - 2 * kWaveBufferSamples));
    const auto from = samples.begin() + std::ptrdiff_t(paused);
    const auto differ = std::mismatch(from, from + std::ptrdiff_t(common), played.begin());
    EXPECT_EQ(size_t(differ.first - from), common)
        << "the file differs from what the ring played, after " << paused << " samples of silence";

    // What the ring played is the tone.
    const std::vector<fftest::tSound> sounds = fftest::Sounds(tone);
    ASSERT_EQ(sounds.size(), 1u);
    const fftest::tSound& sound = sounds[0];
    EXPECT_GE(sound.Length(), 250u * 48);
    EXPECT_NEAR(fftest::Pitch(tone, sound.begin, sound.end, 48000), 1000, 5);
    int peak = 0;
    for (size_t i = sound.begin; i < sound.end; ++i) peak = std::max(peak, std::abs(int(tone[i])));
    EXPECT_NEAR(peak, 16384, 200); // half of full scale at level 1024
}

// A driver that cannot open leaves the ring to the clock.
TEST(AudioDevice, RefusedDeviceLeavesTheRingToTheClock) {
    tScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    EXPECT_FALSE(OpenWaveDevice());
    EXPECT_FALSE(WaveDeviceOpen());
    CloseWaveDevice(); // nothing to close
}

} // namespace
