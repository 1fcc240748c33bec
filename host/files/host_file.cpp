/*
 * Keeps a fixed table of open files in which a used slot holds either a host descriptor with its
 * own position or a handle of the installed unit drive operations. Opening picks the kind from the
 * path. Later calls look at the slot: a unit slot is passed to the drive operations with the
 * table's lock released, while the rest goes through RunFileWork to a matching Work function,
 * which does its whole job under that lock. Host calls on one table therefore run one after
 * another, and a slot cannot be closed in the middle of a host transfer.
 */
#include "host/files/host_file.h"

#include "host/host_globals.h"
#include "kernel/global_object.h"

#include "host/files/host_path.h"
#include "kernel/interrupt.h"
#include "kernel/kernel_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A slot goes from kFree to kHost under one hold of the lock, but reaches kUnit by way of
// kReserved, because the drive's open runs with the lock released. Neither SlotAt nor UnitSlot
// accepts kReserved, so calls on such a slot fail as on a free one.
enum class tSlotKind : u8 { kFree, kReserved, kHost, kUnit };

// The default values are the free state; assigning tHostFileSlot{} is how a slot is given back.
struct tHostFileSlot {
    tSlotKind kind = tSlotKind::kFree;
    int fd = -1;        // kHost
    i64 position = 0;   // kHost
    i32 handle = -1;    // kUnit
};

struct tHostFileTable {
    std::mutex mutex;
    tHostFileSlot slots[kHostFileSlots];
    const tUnitFileOps* unitOps = nullptr;
};

constinit tGlobal<tHostFileTable> gTable{"host file table"};
inline tHostFileTable& Table() { return *gTable; }

// Runs a table operation. A task runs it as a host wait, so that a slow medium holds
// neither the CPU nor the kernel lock; interrupt code and callers under the kernel lock
// (allowed, the table's lock is a leaf) run it in place.
template <class F>
auto RunFileWork(F&& work) -> decltype(work()) {
    if (IsInInterrupt() || KernelLockHeldByMe()) return work();
    decltype(work()) result{};
    HostWait([&] { result = work(); });
    return result;
}

// The caller must hold the table's lock until it has marked the slot, or two opens could pick the
// same one. A result of kHostFileSlots means the table is full.
i32 LowestFreeSlot(const tHostFileTable& t) {
    for (i32 i = 0; i < kHostFileSlots; ++i) {
        if (t.slots[i].kind == tSlotKind::kFree) return i;
    }
    return kHostFileSlots;
}

// A slot with a host file open (unit drive slots are served outside the table's lock).
tHostFileSlot* SlotAt(tHostFileTable& t, i16 slot) {
    if (slot < 0 || slot >= kHostFileSlots || t.slots[slot].kind != tSlotKind::kHost) return nullptr;
    return &t.slots[slot];
}

// The handle and operations of a unit drive slot. The drive's calls run on the caller's
// thread outside the table's lock: they take the kernel lock and task mutexes of their
// own, which must never be taken under a leaf lock.
bool UnitSlot(i16 slot, i32* handle, const tUnitFileOps** ops) {
    if (slot < 0 || slot >= kHostFileSlots) return false;
    tHostFileTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    // With the operations removed, a unit slot is refused here and by SlotAt as well, so reads and
    // writes on it fail.
    if (t.slots[slot].kind != tSlotKind::kUnit || !t.unitOps) return false;
    *handle = t.slots[slot].handle;
    *ops = t.unitOps;
    return true;
}

i16 UnitFileOpen(const char* fileName, u32 mode) {
    tHostFileTable& t = Table();
    const tUnitFileOps* ops;
    i32 slot;
    {
        std::lock_guard<std::mutex> lock(t.mutex);
        // Copied under the lock, so the open below uses this set even if SetUnitFileOps changes
        // the pointer meanwhile.
        ops = t.unitOps;
        slot = LowestFreeSlot(t);
        if (!ops || slot >= kHostFileSlots) return -1;
        t.slots[slot].kind = tSlotKind::kReserved; // ours while the drive opens the file
    }
    // The drive sees the whole mode: beyond the two access bits, 0x100 asks it to create.
    i32 handle = ops->open(fileName, mode);
    std::lock_guard<std::mutex> lock(t.mutex);
    if (handle < 0) {
        // The drive refused the file, so the reservation has to be undone or the slot would stay
        // taken for good.
        t.slots[slot] = tHostFileSlot{};
        return -1;
    }
    t.slots[slot].kind = tSlotKind::kUnit;
    t.slots[slot].handle = handle;
    return static_cast<i16>(slot);
}

// Positions are reported as 32 bits; the flag tells a wrapped (negative) one.
u32 ReportPosition(i64 position, u16* negative) {
    // Keeps the low 32 bits: position 3,000,000,000 is reported as 0xB2D05E00, which is negative
    // as an i32, so the flag becomes 1.
    u32 reported = static_cast<u32>(position);
    if (negative) *negative = static_cast<i32>(reported) < 0 ? 1 : 0;
    return reported;
}

int OpenFlags(u32 mode) {
    // Tested first, so a mode with both low bits set opens an existing file without truncating it.
    if (mode & kHostFileReadWrite) return O_RDWR;
    if (mode & kHostFileWrite) return O_WRONLY | O_CREAT | O_TRUNC;
    return O_RDONLY;
}


i16 HostFileOpenWork(const char* fileName, u32 mode) {
    if (!fileName) return -1;
    tHostFileTable& t = Table();
    // Held across the open, so the slot found below is still free when it is filled in and needs
    // no reservation.
    std::lock_guard<std::mutex> lock(t.mutex);
    i32 slot = LowestFreeSlot(t);
    if (slot >= kHostFileSlots) return -1; // every slot taken: open nothing

    tHostFileSlot& s = t.slots[slot];
    std::string path = HostPathFromUnitPath(fileName);
    int fd;
    do {
        fd = ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat st;
    // A folder can be opened read-only without an error, so it has to be turned away after the
    // open. The slot has not been marked yet and simply stays free.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    s.kind = tSlotKind::kHost;
    s.fd = fd;
    s.position = 0;
    return static_cast<i16>(slot);
}

u32 HostFileReadWork(i16 slot, void* buffer, i32 size) {
    if (size <= 0 || !buffer) return 0;
    tHostFileTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    tHostFileSlot* s = SlotAt(t, slot);
    if (!s) return 0;
    u8* out = static_cast<u8*>(buffer);
    i32 done = 0;
    while (done < size) {
        // pread takes the offset as an argument and leaves the descriptor's own offset alone; the
        // slot's position is the only one that counts.
        ssize_t n = ::pread(s->fd, out + done, size_t(size - done), s->position + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<i32>(n);
    }
    // The position moves even when the item is incomplete: asking for 16 bytes with 10 left
    // advances it by 10 and returns 0.
    s->position += done;
    return done == size ? static_cast<u32>(size) : 0;
}

u32 HostFileSeekWork(i16 slot, i32 offset, u32 whence, u16* negative) {
    if (negative) *negative = 0;
    if (whence > 2) return 0;
    tHostFileTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    tHostFileSlot* s = SlotAt(t, slot);
    if (!s) return 0;
    i64 base = 0;
    if (whence == 1) {
        base = s->position;
    } else if (whence == 2) {
        struct stat st;
        if (::fstat(s->fd, &st) != 0) return 0;
        base = st.st_size;
    }
    // Added in 64 bits, so the sum does not wrap: from position 10, an offset of -20 gives -10 and
    // is refused below.
    i64 position = base + offset;
    if (position < 0) return 0; // a seek before the start fails and moves nothing
    s->position = position;
    return ReportPosition(position, negative);
}

i16 HostFileCloseWork(i16 slot) {
    tHostFileTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    tHostFileSlot* s = SlotAt(t, slot);
    if (!s) return -1;
    ::close(s->fd);
    *s = tHostFileSlot{};
    return 0;
}

} // namespace

// The answer is a snapshot and reserves nothing; another thread may take the slot before the
// caller opens a file.
i32 FindFreeHostFileSlot() {
    tHostFileTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    return LowestFreeSlot(t);
}

namespace {

i32 HostFileWriteWork(i16 slot, const void* data, u32 size) {
    tHostFileTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    tHostFileSlot* s = SlotAt(t, slot);
    if (!s || (!data && size)) return -1;
    const u8* in = static_cast<const u8*>(data);
    u32 done = 0;
    while (done < size) {
        ssize_t n = ::pwrite(s->fd, in + done, size - done, s->position + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<u32>(n);
    }
    s->position += done;
    // After a partial write the result is -1, yet the position has already moved past the bytes
    // that were written. A size of 0 succeeds with 0.
    return done == size ? static_cast<i32>(done) : -1;
}

i32 HostFileTruncateWork(i16 slot, u32 length) {
    tHostFileTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    tHostFileSlot* s = SlotAt(t, slot);
    if (!s) return -1;
    // The slot's position is not changed. After cutting to 40 bytes with the position at 100, the
    // next write still lands at 100 and the gap reads as zeros.
    return ::ftruncate(s->fd, static_cast<off_t>(length)) == 0 ? 0 : -1;
}

i32 HostFileCommitWork(i16 slot) {
    tHostFileTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    tHostFileSlot* s = SlotAt(t, slot);
    if (!s) return -1;
    return ::fdatasync(s->fd) == 0 ? 0 : -1;
}

} // namespace

// Only the pointer is kept, and calls go on using it after releasing the lock, so the structure
// must outlive any call still running. Slots already open on a unit drive use whichever set is
// installed at the time of the call.
void SetUnitFileOps(const tUnitFileOps* ops) {
    tHostFileTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.unitOps = ops;
}

i16 HostFileOpen(const char* fileName, u32 mode) {
    // A null name is not a unit drive path; it goes on to HostFileOpenWork, which returns -1.
    if (IsUnitDrivePath(fileName)) return UnitFileOpen(fileName, mode);
    return RunFileWork([&] { return HostFileOpenWork(fileName, mode); });
}

u32 HostFileRead(i16 slot, void* buffer, i32 size) {
    i32 handle;
    const tUnitFileOps* ops;
    if (UnitSlot(slot, &handle, &ops)) {
        if (size <= 0 || !buffer) return 0;
        // A short count and the drive's -1 both differ from size, so either one is reported as 0.
        return ops->read(handle, buffer, u32(size)) == size ? u32(size) : 0;
    }
    return RunFileWork([&] { return HostFileReadWork(slot, buffer, size); });
}

u32 HostFileSeek(i16 slot, i32 offset, u32 whence, u16* negative) {
    i32 handle;
    const tUnitFileOps* ops;
    if (UnitSlot(slot, &handle, &ops)) {
        if (negative) *negative = 0;
        if (whence > 2) return 0;
        i64 position = ops->seek(handle, offset, whence);
        // A failed drive seek returns 0 with the flag already cleared, the same answer a host slot
        // gives.
        return position < 0 ? 0 : ReportPosition(position, negative);
    }
    return RunFileWork([&] { return HostFileSeekWork(slot, offset, whence, negative); });
}

i16 HostFileClose(i16 slot) {
    if (slot >= 0 && slot < kHostFileSlots) {
        tHostFileTable& t = Table();
        i32 handle = -1;
        const tUnitFileOps* ops = nullptr;
        {
            // The slot is read and freed under one lock, so of two threads closing it only one
            // gets the handle. The drive's close then runs after the lock is released.
            std::lock_guard<std::mutex> lock(t.mutex);
            if (t.slots[slot].kind == tSlotKind::kUnit) {
                handle = t.slots[slot].handle;
                ops = t.unitOps;
                t.slots[slot] = tHostFileSlot{};
            }
        }
        // UnitFileOpen stores no negative handle, so -1 here means the slot was not a unit slot.
        // If the operations have been removed, the slot is still freed and 0 returned.
        if (handle >= 0) {
            if (ops) ops->close(handle);
            return 0;
        }
    }
    return RunFileWork([&] { return HostFileCloseWork(slot); });
}

i32 HostFileWrite(i16 slot, const void* data, u32 size) {
    i32 handle;
    const tUnitFileOps* ops;
    // Null data is refused only when size is not 0, matching HostFileWriteWork.
    if (UnitSlot(slot, &handle, &ops)) return (!data && size) ? -1 : ops->write(handle, data, size);
    return RunFileWork([&] { return HostFileWriteWork(slot, data, size); });
}

i32 HostFileTruncate(i16 slot, u32 length) {
    i32 handle;
    const tUnitFileOps* ops;
    if (UnitSlot(slot, &handle, &ops)) return ops->truncate(handle, length);
    return RunFileWork([&] { return HostFileTruncateWork(slot, length); });
}

i32 HostFileCommit(i16 slot) {
    i32 handle;
    const tUnitFileOps* ops;
    if (UnitSlot(slot, &handle, &ops)) return ops->commit(handle);
    return RunFileWork([&] { return HostFileCommitWork(slot); });
}

void BuildHostFileTable() { gTable.Build(); }
