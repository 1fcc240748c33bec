// A WAV file of 48 kHz mono 16-bit PCM written as it plays: the header first (with sizes
// kept right after every append, so a file cut short still reads), then the samples.
// Plain file descriptors; the caller keeps it off the kernel lock.
#pragma once

#include "kernel/types.h"

#include <string>

class tWavWriter {
public:
    tWavWriter() = default;
    ~tWavWriter() { Close(); }
    tWavWriter(const tWavWriter&) = delete;
    tWavWriter& operator=(const tWavWriter&) = delete;

    // Creates (or truncates) the file and writes the header of an empty recording.
    bool Open(const std::string& path, u32 sampleRate);
    bool IsOpen() const { return fd_ >= 0; }
    // Appends samples (null: silence). False after any write error (the writer then
    // stops writing).
    bool Append(const i16* samples, u32 count);
    // Writes the sizes into the header, makes the file durable and closes it.
    bool Close();
    u64 Samples() const { return samples_; }

    // The 44-byte header of a recording of `samples` samples.
    static void Header(u8 out[44], u32 sampleRate, u64 samples);

private:
    bool WriteSizes();

    int fd_ = -1;
    bool failed_ = false;
    u32 rate_ = 0;
    u64 samples_ = 0;
};
