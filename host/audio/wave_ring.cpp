/*
 * Moves fixed-size sound buffers from a producer to a player and on to a recorder. The counters
 * keep the order recorded_ <= read_ <= write_, and each one modulo kWaveBuffers picks a slot.
 * Commit advances write_, Play advances read_ and stamps where a buffer began, and TakePlayed
 * brackets its hand-over with Snapshot and Recorded.
 */
#include "host/audio/wave_ring.h"

#include <cstring>

namespace {

constinit tWaveRing gWaveRing;
constinit std::atomic<bool> gDeviceOpen{false};

} // namespace

tWaveRing& WaveRing() { return gWaveRing; }

void SetWaveDeviceOpen(bool open) { gDeviceOpen.store(open, std::memory_order_release); }
bool WaveDeviceOpen() { return gDeviceOpen.load(std::memory_order_acquire); }

void tWaveRing::Reset() {
    std::lock_guard<std::mutex> hold(lock_);
    write_ = read_ = played_ = recorded_ = recordedSamples_ = 0;
    readOffset_ = 0;
    for (u64& s : stamps_) s = 0;
}

u32 tWaveRing::FreeBuffers() {
    std::lock_guard<std::mutex> hold(lock_);
    return kWaveBuffers - u32(write_ - recorded_);
}

i16* tWaveRing::WriteBuffer() {
    std::lock_guard<std::mutex> hold(lock_);
    return samples_[write_ % kWaveBuffers];
}

void tWaveRing::Commit() {
    std::lock_guard<std::mutex> hold(lock_);
    // A commit on a full ring is ignored; otherwise write_ would reach a slot the recorder has not
    // taken yet.
    if (write_ - recorded_ < kWaveBuffers) ++write_;
}

u32 tWaveRing::Retract() {
    std::lock_guard<std::mutex> hold(lock_);
    // A buffer already partly played must stay: with read_ 7, readOffset_ 480 and write_ 10, keep
    // is 8 and two buffers are taken back.
    const u64 keep = read_ + (readOffset_ > 0 ? 1 : 0);
    if (write_ <= keep) return 0;
    const u32 taken = u32(write_ - keep);
    write_ = keep;
    return taken;
}

u32 tWaveRing::QueuedBuffers() {
    std::lock_guard<std::mutex> hold(lock_);
    return u32(write_ - read_);
}

void tWaveRing::Play(i16* out, u32 count) {
    std::lock_guard<std::mutex> hold(lock_);
    while (count > 0) {
        if (read_ == write_) {
            // Underrun: silence for the rest.
            if (out) std::memset(out, 0, size_t(count) * sizeof(i16));
            played_ += count;
            return;
        }
        const u32 slot = u32(read_ % kWaveBuffers);
        if (readOffset_ == 0) stamps_[slot] = played_;
        const u32 n = count < kWaveBufferSamples - readOffset_ ? count : kWaveBufferSamples - readOffset_;
        if (out) {
            std::memcpy(out, samples_[slot] + readOffset_, size_t(n) * sizeof(i16));
            out += n;
        }
        count -= n;
        played_ += n;
        readOffset_ += n;
        if (readOffset_ == kWaveBufferSamples) {
            readOffset_ = 0;
            ++read_;
        }
    }
}

u64 tWaveRing::PlayedSamples() {
    std::lock_guard<std::mutex> hold(lock_);
    return played_;
}

void tWaveRing::Snapshot(tPlayed& out) {
    std::lock_guard<std::mutex> hold(lock_);
    out.first = recorded_;
    out.buffers = u32(read_ - recorded_);
    for (u32 i = 0; i < out.buffers; ++i) out.stamps[i] = stamps_[(recorded_ + i) % kWaveBuffers];
    // While a buffer is in play, silence is settled only up to its start, since its own samples
    // are handed over later.
    out.silenceEnd = readOffset_ > 0 ? stamps_[read_ % kWaveBuffers] : played_;
}

void tWaveRing::Recorded(u32 buffers) {
    std::lock_guard<std::mutex> hold(lock_);
    // Only this frees the slots for FreeBuffers, so it has to follow the copying out of their
    // samples.
    recorded_ += buffers;
}
