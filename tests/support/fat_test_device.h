// A FAT-capable test device (kind 3 or 7) over memory or a host file, with injected
// faults: a failing sector, failing after k writes, and a medium shorter than it claims.
#pragma once

#include "storage/fat/fat_block_device.h"

#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Serves reads and writes of 512-byte sectors from a byte vector or, when a host file was opened,
// from its descriptor, which takes precedence. Each transfer bumps its counter first, then meets
// the injected faults, then the bounds of the real medium, and only then moves data. Tests set the
// public fault fields between calls and read the counters afterwards, so refused calls are counted
// too.
class tFatTestDevice : public tFatBlockDevice {
public:
    // In memory: sectors zero-filled sectors.
    tFatTestDevice(u16 type, u32 sectors) : type_(type), memory_(size_t(sectors) * 512, 0) {}
    tFatTestDevice(u16 type, std::vector<u8> image) : type_(type), memory_(std::move(image)) {
        // Cuts a trailing partial sector: an image of 1300 bytes keeps 1024, that is two sectors.
        memory_.resize(memory_.size() / 512 * 512);
    }
    // Over a host file (its size in whole sectors).
    tFatTestDevice(u16 type, const std::string& path) : type_(type) {
        fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        struct stat st {};
        if (fd_ >= 0 && ::fstat(fd_, &st) == 0) fileSectors_ = u32(st.st_size / 512);
    }
    ~tFatTestDevice() override {
        if (fd_ >= 0) ::close(fd_);
    }
    // The object owns the descriptor, and a copy would close it a second time.
    tFatTestDevice(const tFatTestDevice&) = delete;
    tFatTestDevice& operator=(const tFatTestDevice&) = delete;

    bool IsOpen() const { return fd_ >= 0 || !memory_.empty(); }

    u16 GetDeviceType() const override { return type_; }
    bool IsPresent() const override { return present; }
    u32 GetSectorSize() const override { return sectorSize; }
    // Only the reported size changes; transfers are still checked against the real one. With 100
    // real sectors and 1000 claimed, a read of sector 100 fails.
    u32 GetSectorCount() const override { return claimedSectors ? claimedSectors : RealSectors(); }
    u32 GetMaxSectorsPerRead() const override { return maxPerRead; }
    u32 GetMaxSectorsPerWrite() const override { return maxPerWrite; }

    bool ReadSectors(u32 first, u32 count, u8* out) override {
        ++reads;
        if (Hits(failReadSector, first, count)) return false;
        // Widened to 64 bits so that a start near the top of the u32 range cannot wrap round and
        // pass.
        if (u64(first) + count > RealSectors()) return false;
        if (fd_ >= 0) {
            size_t bytes = size_t(count) * 512;
            return ::pread(fd_, out, bytes, off_t(first) * 512) == ssize_t(bytes);
        }
        std::memcpy(out, memory_.data() + size_t(first) * 512, size_t(count) * 512);
        return true;
    }

    u32 WriteSectors(u32 first, u32 count, const u8* data) override {
        ++writes;
        // The counter already includes this call: with 2, the first two writes go on and the third
        // returns 0; with 0, none succeeds.
        if (failAfterWrites >= 0 && writes > failAfterWrites) return 0;
        if (Hits(failWriteSector, first, count)) {
            // The sectors before the failing one reach the medium.
            u32 good = failWriteSector - first;
            // A write of sectors 8 to 11 with sector 10 failing stores 8 and 9 and returns 2. The
            // written range below stays as it was.
            Store(first, good, data);
            return good;
        }
        if (u64(first) + count > RealSectors()) return 0;
        Store(first, count, data);
        if (first < lowestWritten) lowestWritten = first;
        if (first + count > highestWrittenEnd) highestWrittenEnd = first + count;
        return count;
    }

    bool Flush() override {
        ++flushes;
        return fd_ < 0 || ::fdatasync(fd_) == 0;
    }

    std::vector<u8>& Memory() { return memory_; }

    // Faults and settings.
    u16 type_;
    bool present = true;
    u32 sectorSize = 512;
    u32 claimedSectors = 0; // non-zero: the device claims this many sectors
    u32 maxPerRead = 64;
    u32 maxPerWrite = 64;
    i64 failReadSector = -1;
    i64 failWriteSector = -1;
    i64 failAfterWrites = -1; // writes beyond this count fail
    // Counters.
    i64 reads = 0;
    i64 writes = 0;
    i64 flushes = 0;
    u32 lowestWritten = 0xFFFFFFFF;
    // One past the last sector of complete writes: four sectors from 10 give 14, with
    // lowestWritten at 10.
    u32 highestWrittenEnd = 0;

private:
    u32 RealSectors() const { return fd_ >= 0 ? fileSectors_ : u32(memory_.size() / 512); }
    static bool Hits(i64 sector, u32 first, u32 count) {
        // A negative sector matches nothing, which is how -1 turns a fault off.
        return sector >= 0 && u64(sector) >= first && u64(sector) < u64(first) + count;
    }
    void Store(u32 first, u32 count, const u8* data) {
        if (count == 0) return;
        if (fd_ >= 0) {
            ssize_t ignored = ::pwrite(fd_, data, size_t(count) * 512, off_t(first) * 512);
            (void)ignored;
        } else {
            std::memcpy(memory_.data() + size_t(first) * 512, data, size_t(count) * 512);
        }
    }

    std::vector<u8> memory_;
    int fd_ = -1;
    u32 fileSectors_ = 0;
};
