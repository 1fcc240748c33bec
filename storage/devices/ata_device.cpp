#include "storage/devices/ata_device.h"

#include "kernel/global_object.h"
#include "storage/storage_globals.h"

#include "kernel/event_flags.h"
#include "kernel/kernel_lock.h"
#include "kernel/scheduler.h"
#include "kernel/task.h"
#include "kernel/trace.h"
#include "storage/flash/file_system_lock.h"

#include <atomic>
#include <cstring>
#include <new>

namespace {

// The read-ahead task's state. The lock and the event sit in static storage and are
// never destroyed (task threads may outlive any exit-time destructor); a test reset
// places fresh ones over them.
struct tReadAhead {
    alignas(tMutex) unsigned char lockStorage[sizeof(tMutex)];
    alignas(tEventFlags) unsigned char eventStorage[sizeof(tEventFlags)];
    tMutex* lock = nullptr;
    tEventFlags* event = nullptr; // bit 0: a request was posted
    // The request, guarded by *lock.
    tATADevice* device = nullptr;
    u32 next = 0;
    u32 left = 0;
    std::atomic<bool> taskStarted{false};

    void Fresh() {
        lock = ::new (static_cast<void*>(lockStorage)) tMutex;
        event = ::new (static_cast<void*>(eventStorage)) tEventFlags(1);
        device = nullptr;
        next = 0;
        left = 0;
        taskStarted.store(false);
    }
    // Under *lock.
    void Drop() {
        device = nullptr;
        next = 0;
        left = 0;
    }
};

constinit tGlobal<tReadAhead> gReadAhead{"ATA read-ahead"};
inline tReadAhead& ReadAhead() { return *gReadAhead; }

// Holds the ATA lock for a scope. A refused lock (a caller that is not the running task;
// the kernel reports it) is not given back, so it cannot undo another task's hold.
class tAtaHold {
public:
    tAtaHold() : lock_(AtaLock()), held_(lock_.Lock()) {}
    ~tAtaHold() {
        if (held_) lock_.Unlock();
    }
    tAtaHold(const tAtaHold&) = delete;
    tAtaHold& operator=(const tAtaHold&) = delete;

private:
    tMutex& lock_;
    bool held_;
};

void ReadAheadTask() {
    TaskLoopHook(-1);
    for (;;) {
        if (!ReadAhead().event->Wait()) return;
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

tMutex& AtaLock() { return *ReadAhead().lock; }

tATADevice::tATADevice(u16 instance) : instance_(instance) { StartAtaReadAheadTask(); }

tATADevice::~tATADevice() { Detach(); }

void tATADevice::Detach() {
    tAtaHold ata;
    tReadAhead& r = ReadAhead();
    if (r.device == this) r.Drop();
}

void tATADevice::IssueCommand(u8, u8, u8, u8, u8, u8, u8) {}

bool tATADevice::Mount() {
    tAtaHold ata;
    tReadAhead& r = ReadAhead();
    if (r.device == this) r.Drop();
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
    bool posted = false;
    {
        tAtaHold ata;
        if (count == 0 || count > kAtaMostSectors || first >= sizeSectors_ || count > sizeSectors_ - first)
            return false;
        if (!ReadDrive(first + hidden_, count, out)) return false;
        if (count >= 2 && count != kAtaReadAheadStep) {
            tReadAhead& r = ReadAhead();
            r.device = this;
            r.next = first + count;
            r.left = kAtaReadAheadSectors;
            posted = true;
        }
    }
    // Woken only now: woken under the lock, the task would run at once just to wait for it.
    if (posted) ReadAhead().event->Set(1);
    return true;
}

u32 tATADevice::WriteSectors(u32 first, u32 count, const u8* data) {
    tAtaHold ata;
    if (count == 0 || first >= sizeSectors_ || count > sizeSectors_ - first) return 0;
    u32 done = 0;
    while (done < count) {
        u32 piece = count - done < kAtaWritePiece ? count - done : kAtaWritePiece;
        if (!WriteDrive(first + hidden_ + done, piece, data + u64(done) * kAtaSectorBytes)) return 0;
        done += piece;
    }
    return count;
}

bool AtaReadAheadPending(u32* next, u32* left, const tATADevice** device) {
    tAtaHold ata;
    tReadAhead& r = ReadAhead();
    if (!r.device || r.left == 0) return false;
    *next = r.next;
    *left = r.left;
    *device = r.device;
    return true;
}

bool AtaReadAheadStep() {
    tFileSystemLockGuard fs;
    tAtaHold ata;
    tReadAhead& r = ReadAhead();
    tATADevice* d = r.device;
    u32 at = r.next;
    if (!d || r.left < 1 || u64(at) + kAtaReadAheadStep >= d->GetSectorCount()) {
        r.Drop();
        return false;
    }
    r.next += kAtaReadAheadStep;
    r.left = r.left > kAtaReadAheadStep ? r.left - kAtaReadAheadStep : 0;
    u8 buffer[kAtaReadAheadStep * kAtaSectorBytes];
    if (d->ReadDrive(at + d->HiddenSectors(), kAtaReadAheadStep, buffer)) return true;
    // A drive that fails a read is not pressed for more.
    r.Drop();
    return false;
}

void StartAtaReadAheadTask() {
    if (!IsKernelRunning()) return;
    tReadAhead& r = ReadAhead();
    if (r.taskStarted.exchange(true)) return;
    tTask* task = new tTask(kAtaReadAheadPriority, &ReadAheadTask, nullptr, kAtaReadAheadStackBytes, "ATA read-ahead");
    if (!task || !task->hasThread) {
        DbgPrintf("ATA read-ahead: the task could not start");
        r.taskStarted.store(false); // the next device tries again
        return;
    }
    MakeTaskReady(task);
}

void AtaReadAheadResetForTests() { ReadAhead().Fresh(); }

void BuildAtaReadAhead() { gReadAhead.Build().Fresh(); }
