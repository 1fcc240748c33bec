// The wave output's ring: what the consumer plays and what the recorder is handed, in
// the order and at the output positions they were played.
#include "host/audio/wave_ring.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Fills the next free buffer with `value` everywhere.
void Queue(tWaveRing& ring, i16 value) {
    ASSERT_GT(ring.FreeBuffers(), 0u);
    i16* b = ring.WriteBuffer();
    for (u32 i = 0; i < kWaveBufferSamples; ++i) b[i] = value;
    ring.Commit();
}

// What the recorder is handed, sample by sample (silence as 0).
std::vector<i16> Recorded(tWaveRing& ring) {
    std::vector<i16> out;
    ring.TakePlayed([&](const i16* samples, u32 count) {
        for (u32 i = 0; i < count; ++i) out.push_back(samples ? samples[i] : 0);
    });
    return out;
}

std::vector<i16> Runs(std::initializer_list<std::pair<i16, u32>> runs) {
    std::vector<i16> out;
    for (auto [value, count] : runs) out.insert(out.end(), count, value);
    return out;
}

class WaveRingTest : public ::testing::Test {
protected:
    void SetUp() override { ring.Reset(); }
    tWaveRing ring;
};

TEST_F(WaveRingTest, PlaysBuffersInOrderAndSilenceWhenEmpty) {
    EXPECT_EQ(ring.FreeBuffers(), kWaveBuffers);
    Queue(ring, 1);
    Queue(ring, 2);
    std::vector<i16> out(3 * kWaveBufferSamples + 10, -1);
    ring.Play(out.data(), u32(out.size()));
    EXPECT_EQ(out, Runs({{1, kWaveBufferSamples}, {2, kWaveBufferSamples}, {0, kWaveBufferSamples + 10}}));
    EXPECT_EQ(ring.PlayedSamples(), out.size());
    // Played but not recorded: the buffers are not free yet.
    EXPECT_EQ(ring.FreeBuffers(), kWaveBuffers - 2);
    EXPECT_EQ(Recorded(ring), out);
    EXPECT_EQ(ring.FreeBuffers(), kWaveBuffers);
}

TEST_F(WaveRingTest, FullRingRefusesMoreUntilRecorded) {
    for (i16 i = 1; i <= i16(kWaveBuffers); ++i) Queue(ring, i);
    EXPECT_EQ(ring.FreeBuffers(), 0u);
    ring.Commit(); // refused: nothing more is queued
    EXPECT_EQ(ring.QueuedBuffers(), kWaveBuffers);
    ring.Play(nullptr, 2 * kWaveBufferSamples);
    EXPECT_EQ(ring.FreeBuffers(), 0u);
    EXPECT_EQ(Recorded(ring).size(), 2 * kWaveBufferSamples);
    EXPECT_EQ(ring.FreeBuffers(), 2u);
}

TEST_F(WaveRingTest, RecorderGetsSilenceBetweenBuffersAtItsPlace) {
    // Silence, a buffer, silence, a buffer in play: the buffer in play waits.
    ring.Play(nullptr, 100);
    Queue(ring, 5);
    ring.Play(nullptr, kWaveBufferSamples + 30);
    Queue(ring, 6);
    ring.Play(nullptr, 40);
    EXPECT_EQ(Recorded(ring), Runs({{0, 100}, {5, kWaveBufferSamples}, {0, 30}}));
    ring.Play(nullptr, kWaveBufferSamples - 40 + 7);
    EXPECT_EQ(Recorded(ring), Runs({{6, kWaveBufferSamples}, {0, 7}}));
    EXPECT_TRUE(Recorded(ring).empty());
}

TEST_F(WaveRingTest, RetractKeepsOnlyTheBufferInPlay) {
    struct tCase {
        u32 playedFirst; // samples played before the retract
        u32 taken;       // buffers taken back of 4 queued
        std::vector<i16> heard; // the next 2 buffers' worth after queueing 9 twice
    };
    const tCase cases[] = {
        {0, 4, Runs({{9, 2 * kWaveBufferSamples}})},
        {10, 3, Runs({{1, kWaveBufferSamples - 10}, {9, kWaveBufferSamples + 10}})},
        {kWaveBufferSamples, 3, Runs({{9, 2 * kWaveBufferSamples}})},
        {4 * kWaveBufferSamples, 0, Runs({{9, 2 * kWaveBufferSamples}})},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.playedFirst);
        ring.Reset();
        for (i16 i = 1; i <= 4; ++i) Queue(ring, i);
        ring.Play(nullptr, c.playedFirst);
        EXPECT_EQ(ring.Retract(), c.taken);
        (void)Recorded(ring);
        Queue(ring, 9);
        Queue(ring, 9);
        std::vector<i16> out(2 * kWaveBufferSamples);
        ring.Play(out.data(), u32(out.size()));
        EXPECT_EQ(out, c.heard);
    }
}

// A device's call-back on its own thread, in odd-sized periods, against the producer and
// recorder on this one: the recording is exactly what was played.
TEST_F(WaveRingTest, RecordingEqualsWhatAConcurrentConsumerPlayed) {
    constexpr u32 kTotal = 200 * kWaveBufferSamples;
    std::vector<i16> played;
    played.reserve(kTotal + 1024);
    std::atomic<bool> done{false};
    std::thread consumer([&] {
        i16 chunk[701];
        u32 n = 0;
        while (played.size() < kTotal) {
            const u32 count = 1 + (n++ * 97) % 700;
            ring.Play(chunk, count);
            played.insert(played.end(), chunk, chunk + count);
            if (n % 3 == 0) std::this_thread::yield();
        }
        done = true;
    });
    std::vector<i16> recorded;
    i16 next = 1;
    while (!done) {
        ring.TakePlayed([&](const i16* s, u32 count) {
            for (u32 i = 0; i < count; ++i) recorded.push_back(s ? s[i] : 0);
        });
        for (u32 free = ring.FreeBuffers(); free > 0; --free) {
            i16* b = ring.WriteBuffer();
            for (u32 i = 0; i < kWaveBufferSamples; ++i) b[i] = next;
            next = i16(next % 30000 + 1);
            ring.Commit();
        }
        if (next % 7 == 0) ring.Retract();
        std::this_thread::yield();
    }
    consumer.join();
    ring.Play(nullptr, kWaveBufferSamples); // ends the buffer in play
    ring.TakePlayed([&](const i16* s, u32 count) {
        for (u32 i = 0; i < count; ++i) recorded.push_back(s ? s[i] : 0);
    });
    ASSERT_GE(recorded.size(), played.size());
    recorded.resize(played.size());
    EXPECT_TRUE(recorded == played);
}

} // namespace
