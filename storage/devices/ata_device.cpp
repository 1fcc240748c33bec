#include "storage/devices/ata_device.h"

#include "kernel/event_flags.h"
#include "kernel/kernel_lock.h"
#include "kernel/task.h"
#include "storage/flash/file_system_lock.h"

#include <cstring>
#include <mutex>

namespace {

// The request names its device only while the device lives: Detach and the destructor
// clear it under the same lock that a read-ahead step holds while it reads.
struct tReadAhead {
    std::mutex lock;
    tATADevice* device = nullptr;
    u32 next = 0;
    u32 left = 0;
};

tReadAhead& ReadAhead() {
    static tReadAhead* r = new tReadAhead;
    return *r;
}

tEventFlags* gReadAheadEvent = nullptr;

void ReadAheadTask() {
    for (;;) {
        if (!gReadAheadEvent || !gReadAheadEvent->Wait()) return;
        while (AtaReadAheadStep()) {
        }
    }
}

u32 Le32(const u8* p) { return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24; }

void PutText(u8* identify, int firstWord, int words, const char* text) {
    size_t n = std::strlen(text);
    for (int i = 0; i < words * 2; ++i) {
        char c = size_t(i) < n ? text[i] : ' ';
        // Each word holds its first character in the high byte.
        identify[(firstWord * 2) + (i ^ 1)] = u8(c);
    }
}

} // namespace

tMutex& AtaLock() {
    static tMutex* m = new tMutex;
    return *m;
}

tATADevice::tATADevice(u16 instance) : instance_(instance) { StartAtaReadAheadTask(); }

tATADevice::~tATADevice() { Detach(); }

void tATADevice::Detach() {
    tReadAhead& r = ReadAhead();
    std::lock_guard<std::mutex> g(r.lock);
    if (r.device == this) {
        r.device = nullptr;
        r.left = 0;
    }
}

void tATADevice::IssueCommand(u8, u8, u8, u8, u8, u8, u8) {}

bool tATADevice::Mount() {
    tMutexGuard g(AtaLock());
    ClearErrorLatch();
    bool ok = InitializeDevice();
    IssueCommand(kAtaCommandIdle, 0xA0, 0, 0, 0, 0, 100); // power saving is off
    return ok;
}

void tATADevice::BuildIdentify(const char* model, const char* serial, const char* firmware) {
    std::memset(identify_, 0, sizeof identify_);
    PutText(identify_, 10, 10, serial);
    PutText(identify_, 23, 4, firmware);
    PutText(identify_, 27, 20, model);
}

u32 tATADevice::DetectMedia() const {
    u32 v = 0;
    int shift = 0;
    for (int i = 0; i < 20; ++i) {
        v ^= u32(identify_[20 + i]) << shift;
        shift = (shift + 8) % 32;
    }
    return v == 0xFFFFFFFF ? 0 : v;
}

void tATADevice::ApplyPartitionEntry() {
    u8 sector[512];
    hidden_ = 0;
    if (sizeSectors_ == 0 || !ReadDrive(0, 1, sector)) return;
    u32 driveSize = sizeSectors_;
    auto entryFits = [&](int entry, u32* start, u32* count) {
        if (entry > 3) return false;
        const u8* e = sector + 446 + 16 * entry;
        *start = Le32(e + 8);
        *count = Le32(e + 12);
        // The whole partition must lie on the drive, not only its start and its length.
        return *start < driveSize && *count >= 1 && *count <= driveSize && u64(*start) + *count <= driveSize;
    };
    u32 start = 0, count = 0;
    bool found = sector[510] == 0x55 && sector[511] == 0xAA && entryFits(instance_, &start, &count);
    if (!found && instance_ == 1 && sector[510] == 0x55 && sector[511] == 0xAA) found = entryFits(0, &start, &count);
    // A boot sector at sector 0 (no partition table) leaves the whole drive.
    if (found && !(std::memcmp(sector + 54, "FAT", 3) == 0 || std::memcmp(sector + 82, "FAT32", 5) == 0)) {
        sizeSectors_ = count;
        hidden_ = start;
    }
    if (sizeSectors_ > kAtaLargestVolume || hidden_ > kAtaLargestVolume) {
        sizeSectors_ = 0;
        hidden_ = 0;
    }
}

bool tATADevice::ReadSectors(u32 first, u32 count, u8* out) {
    if (count == 0 || count > kAtaMostSectors || first >= sizeSectors_ || count > sizeSectors_ - first) return false;
    bool ok;
    {
        tMutexGuard g(AtaLock());
        ok = ReadDrive(first + hidden_, count, out);
    }
    if (!ok) return false;
    if (count >= 2 && count != kAtaReadAheadStep) {
        tReadAhead& r = ReadAhead();
        {
            std::lock_guard<std::mutex> g(r.lock);
            r.device = this;
            r.next = first + count;
            r.left = kAtaReadAheadSectors;
        }
        if (gReadAheadEvent) gReadAheadEvent->Set(1);
    }
    return true;
}

u32 tATADevice::WriteSectors(u32 first, u32 count, const u8* data) {
    if (count == 0 || first >= sizeSectors_ || count > sizeSectors_ - first) return 0;
    tMutexGuard g(AtaLock());
    u32 done = 0;
    while (done < count) {
        u32 piece = count - done < kAtaWritePiece ? count - done : kAtaWritePiece;
        if (!WriteDrive(first + hidden_ + done, piece, data + u64(done) * kAtaSectorBytes)) return 0;
        done += piece;
    }
    return count;
}

bool AtaReadAheadPending(u32* next, u32* left, const tATADevice** device) {
    tReadAhead& r = ReadAhead();
    std::lock_guard<std::mutex> g(r.lock);
    if (!r.device || r.left == 0) return false;
    *next = r.next;
    *left = r.left;
    *device = r.device;
    return true;
}

bool AtaReadAheadStep() {
    tFileSystemLockGuard fs;
    tReadAhead& r = ReadAhead();
    std::lock_guard<std::mutex> g(r.lock);
    tATADevice* d = r.device;
    u32 at = r.next;
    if (!d || r.left < 1 || u64(at) + kAtaReadAheadStep >= d->GetSectorCount()) {
        r.device = nullptr;
        r.left = 0;
        return false;
    }
    r.next += kAtaReadAheadStep;
    r.left = r.left > kAtaReadAheadStep ? r.left - kAtaReadAheadStep : 0;
    u8 buffer[kAtaReadAheadStep * kAtaSectorBytes];
    tMutexGuard ata(AtaLock());
    return d->ReadDrive(at + d->HiddenSectors(), kAtaReadAheadStep, buffer);
}

void StartAtaReadAheadTask() {
    static std::once_flag once;
    if (!IsKernelRunning()) return;
    std::call_once(once, [] {
        gReadAheadEvent = new tEventFlags(1);
        new tTask(kAtaReadAheadPriority, &ReadAheadTask, nullptr, kAtaReadAheadStackBytes, "ATA read-ahead");
    });
}
