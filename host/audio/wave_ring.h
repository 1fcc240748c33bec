// The wave output's ring: 5 buffers of 20 ms (960 samples of 48 kHz mono 16-bit PCM),
// filled in order by the Audio task and played in order by one consumer: the audio
// device's call-back, or without a device the 20 ms clock (a buffer per 20 ms, silently).
// An empty ring plays silence. Every output sample is counted, so that the task can record
// the output as it was played: each buffer with the output position it began at, and the
// silence between.
//
// A short host lock guards the positions (a leaf: the device call-back, the clock's
// interrupt and the task take it for a copy at most; nothing is called under it). The
// buffers are the producer's from the write position on, the consumer's before it.
#pragma once

#include "kernel/types.h"

#include <atomic>
#include <mutex>

inline constexpr u32 kWaveRate = 48000;
inline constexpr u32 kWaveBufferMs = 20;
inline constexpr u32 kWaveBufferSamples = kWaveRate / 1000 * kWaveBufferMs;
inline constexpr u32 kWaveBuffers = 5;

class tWaveRing {
public:
    constexpr tWaveRing() = default;
    tWaveRing(const tWaveRing&) = delete;
    tWaveRing& operator=(const tWaveRing&) = delete;

    // Empty, nothing played, nothing recorded.
    void Reset();

    // Producer. Buffers it may fill now: those neither queued nor played but unrecorded.
    u32 FreeBuffers();
    // The buffer at the write position (only while FreeBuffers() > 0); Commit queues it.
    i16* WriteBuffer();
    void Commit();
    // Takes back every queued buffer that has not begun to play. Result: how many.
    u32 Retract();
    // Buffers queued and not yet played to their end.
    u32 QueuedBuffers();

    // Consumer: the next `count` samples into `out` (null: played without a copy); what
    // the ring does not hold plays as silence.
    void Play(i16* out, u32 count);

    // Recorder (one thread at a time). Hands over, in output order, what has been
    // played since the last call and not handed over: silence runs as (nullptr, count),
    // buffers as (samples, kWaveBufferSamples). A buffer in play waits until its end.
    template <class F> void TakePlayed(F&& take) {
        tPlayed played;
        Snapshot(played);
        for (u32 i = 0; i < played.buffers; ++i) {
            const u64 stamp = played.stamps[i];
            if (stamp > recordedSamples_) take(static_cast<const i16*>(nullptr), u32(stamp - recordedSamples_));
            take(static_cast<const i16*>(samples_[(played.first + i) % kWaveBuffers]), kWaveBufferSamples);
            recordedSamples_ = stamp + kWaveBufferSamples;
        }
        Recorded(played.buffers);
        while (played.silenceEnd > recordedSamples_) {
            const u64 run = played.silenceEnd - recordedSamples_;
            const u32 n = run > 0x40000000 ? 0x40000000 : u32(run);
            take(static_cast<const i16*>(nullptr), n);
            recordedSamples_ += n;
        }
    }

    // Samples played since the reset (silence included).
    u64 PlayedSamples();

private:
    struct tPlayed {
        u64 first = 0;                 // the first buffer to hand over
        u32 buffers = 0;               // played to their end and not yet handed over
        u64 stamps[kWaveBuffers] = {}; // the output position each began at
        u64 silenceEnd = 0;            // the output position up to which it is all known
    };
    void Snapshot(tPlayed& out);
    void Recorded(u32 buffers);

    std::mutex lock_;
    u64 write_ = 0;       // buffers queued since the reset
    u64 read_ = 0;        // buffers played to their end
    u32 readOffset_ = 0;  // samples played of the buffer at read_
    u64 played_ = 0;      // samples played, silence included
    u64 stamps_[kWaveBuffers] = {};
    u64 recorded_ = 0;        // buffers handed to the recorder
    u64 recordedSamples_ = 0; // the recorder's output position (its thread only)
    i16 samples_[kWaveBuffers][kWaveBufferSamples] = {};
};

// The unit's ring (constant-initialised).
tWaveRing& WaveRing();

// Whether an audio device plays the ring (set by the front end that opened one); without
// one the 20 ms clock plays it.
void SetWaveDeviceOpen(bool open);
bool WaveDeviceOpen();
