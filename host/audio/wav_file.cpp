/*
 * Writes 16-bit mono PCM samples to a RIFF file through a raw descriptor. Open puts down a header
 * for zero samples, Append streams little-endian samples after it and then patches the two size
 * fields in place, and Close patches them once more before syncing. The first write error sticks
 * in failed_, which stops further writing until the next Open clears it.
 */
#include "host/audio/wav_file.h"

#include "host/files/fd_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr u32 kHeaderBytes = 44;
// The largest data chunk a 32-bit RIFF size can describe.
constexpr u64 kMaxDataBytes = 0xFFFFFFFFull - (kHeaderBytes - 8);

void Put16(u8* at, u32 v) {
    at[0] = u8(v);
    at[1] = u8(v >> 8);
}
void Put32(u8* at, u32 v) {
    Put16(at, v & 0xFFFF);
    Put16(at + 2, v >> 16);
}

// Clamps instead of wrapping: 960 samples give 1920 bytes, while 3,000,000,000 samples would need
// 6,000,000,000 and are held at 4,294,967,259, so that the 36 added in Header still fits in 32
// bits.
u32 DataBytes(u64 samples) {
    const u64 bytes = samples * 2;
    return u32(bytes > kMaxDataBytes ? kMaxDataBytes : bytes);
}

// Positioned writes leave the descriptor's own offset at the end of the samples, so the next
// Append carries on from there.
bool PWriteAll(int fd, const void* data, size_t size, off_t at) {
    const u8* p = static_cast<const u8*>(data);
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, p, size, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
        at += n;
    }
    return true;
}

} // namespace

void tWavWriter::Header(u8 out[44], u32 sampleRate, u64 samples) {
    const u32 data = DataBytes(samples);
    std::memcpy(out, "RIFF", 4);
    Put32(out + 4, 36 + data);
    std::memcpy(out + 8, "WAVEfmt ", 8);
    Put32(out + 16, 16);             // format chunk size
    Put16(out + 20, 1);              // PCM
    Put16(out + 22, 1);              // mono
    Put32(out + 24, sampleRate);
    Put32(out + 28, sampleRate * 2); // bytes per second
    Put16(out + 32, 2);              // bytes per frame
    Put16(out + 34, 16);             // bits per sample
    std::memcpy(out + 36, "data", 4);
    Put32(out + 40, data);
}

bool tWavWriter::Open(const std::string& path, u32 sampleRate) {
    Close();
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) return false;
    rate_ = sampleRate;
    samples_ = 0;
    failed_ = false;
    u8 header[kHeaderBytes];
    Header(header, rate_, 0);
    if (!WriteAll(fd_, header, sizeof header)) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    return true;
}

bool tWavWriter::Append(const i16* samples, u32 count) {
    if (fd_ < 0 || failed_) return false;
    static const i16 kSilence[1024] = {};
    u8 bytes[2048];
    while (count > 0 && !failed_) {
        const u32 n = count < 1024 ? count : 1024;
        const i16* from = samples ? samples : kSilence;
        for (u32 i = 0; i < n; ++i) Put16(bytes + 2 * i, u16(from[i]));
        failed_ = !WriteAll(fd_, bytes, size_t(n) * 2);
        // A null source stays null, so each round of a silent run reads the same zero block.
        if (samples) samples += n;
        samples_ += n;
        count -= n;
    }
    return !failed_ && WriteSizes();
}

bool tWavWriter::WriteSizes() {
    u8 header[kHeaderBytes];
    Header(header, rate_, samples_);
    if (!PWriteAll(fd_, header + 4, 4, 4) || !PWriteAll(fd_, header + 40, 4, 40)) failed_ = true;
    return !failed_;
}

bool tWavWriter::Close() {
    if (fd_ < 0) return false;
    bool ok = !failed_ && WriteSizes();
    // The sync and the close run even after an earlier failure, so the descriptor is released
    // either way and only the result changes.
    if (::fdatasync(fd_) != 0) ok = false;
    if (::close(fd_) != 0) ok = false;
    fd_ = -1;
    return ok;
}
