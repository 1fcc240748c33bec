// The wave output on an SDL audio device: SDL's disk driver (SDL_AUDIODRIVER=disk) writes
// what the device played to SDL_DISKAUDIOFILE, which must be the tone put into the ring.
#include "host/audio/wave_ring.h"
#include "host/sdl/sdl_audio.h"
#include "services/audio/tone_player.h"

#include "support/temp_folder.h"
#include "support/wav_analysis.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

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
    // The producer's side as the Audio task does it, until 300 ms have played.
    auto fill = [&] {
        ring.TakePlayed([](const i16*, u32) {});
        for (u32 free = ring.FreeBuffers(); free > 0; --free) {
            player.Render(ring.WriteBuffer(), kWaveBufferSamples);
            ring.Commit();
        }
    };
    fill();
    ASSERT_TRUE(OpenWaveDevice());
    EXPECT_TRUE(WaveDeviceOpen());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ring.PlayedSamples() < 300 * 48 && std::chrono::steady_clock::now() < deadline) {
        fill();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    CloseWaveDevice();
    EXPECT_FALSE(WaveDeviceOpen());
    player.Stop();
    ring.Reset();

    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 2u * 300 * 48);
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(uint16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8));
    const std::vector<fftest::tSound> sounds = fftest::Sounds(samples);
    ASSERT_FALSE(sounds.empty());
    const fftest::tSound& tone = sounds[0];
    EXPECT_GE(tone.Length(), 250u * 48);
    EXPECT_NEAR(fftest::Pitch(samples, tone.begin, tone.end, 48000), 1000, 5);
    int peak = 0;
    for (size_t i = tone.begin; i < tone.end; ++i) peak = std::max(peak, std::abs(int(samples[i])));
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
