/*
 * Gives callers numbered slots for open files and routes each operation either to a host
 * descriptor or to the unit's own file calls, chosen by the path at open. The public operations
 * pass through RunFileWork, which picks how to wait, into a matching Work function. That function
 * holds the table's mutex for the whole operation, its I/O included, so operations run one at a
 * time. Unit files need SetUnitFileOps first; without it their operations fail, except that close
 * still frees the slot.
 */
#include "host/host_file.h"

#include "host/host_path.h"
#include "kernel/interrupt.h"
#include "kernel/kernel_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class tSlotKind : u8 { kFree, kHost, kUnit };

// The default values are the free state, and closing assigns them back. The position is kept here
// because host I/O uses pread and pwrite, which leave the descriptor's own offset alone.
struct tHostFileSlot {
    tSlotKind kind = tSlotKind::kFree;
    int fd = -1;        // kHost
    i64 position = 0;   // kHost
    i32 handle = -1;    // kUnit
};

// The mutex guards both the slots and unitOps.
struct tHostFileTable {
    std::mutex mutex;
    tHostFileSlot slots[kHostFileSlots];
    const tUnitFileOps* unitOps = nullptr;
};

tHostFileTable& Table() {
    static tHostFileTable* table = new tHostFileTable; // never destroyed: used at exit
    return *table;
}

// Runs a table operation. A task runs it as a host wait, so that a slow medium holds
// neither the CPU nor the kernel lock; interrupt code and callers under the kernel lock
// (allowed, the table's lock is a leaf) run it in place.
template <class F>
auto RunFileWork(F&& work) -> decltype(work()) {
    if (IsInInterrupt() || KernelLockHeldByMe()) return work();
    // The result is handed over by reference, so it is read only after HostWait returns.
    decltype(work()) result{};
    HostWait([&] { result = work(); });
    return result;
}

// Returns kHostFileSlots, not -1, when the table is full. The caller must hold the mutex.
i32 LowestFreeSlot(const tHostFileTable& t) {
    for (i32 i = 0; i < kHostFileSlots; ++i) {
        if (t.slots[i].kind == tSlotKind::kFree) return i;
    }
    return kHostFileSlots;
}

// Null for a number out of range or a free slot. The pointer is good only while the caller holds
// the mutex, since a close may free the slot afterwards.
tHostFileSlot* SlotAt(tHostFileTable& t, i16 slot) {
    if (slot < 0 || slot >= kHostFileSlots || t.slots[slot].kind == tSlotKind::kFree) return nullptr;
    return &t.slots[slot];
}

// Read-write is tested first and so wins over write. It needs an existing file and keeps its
// contents, while plain write creates the file or empties it.
int OpenFlags(u32 mode) {
    if (mode & kHostFileReadWrite) return O_RDWR;
    if (mode & kHostFileWrite) return O_WRONLY | O_CREAT | O_TRUNC;
    return O_RDONLY;
}


// Returns the slot number, or -1. The slot's kind is set only once the open has succeeded, so the
// failure paths leave it free with nothing to undo.
i16 HostFileOpenWork(const char* fileName, u32 mode) {
    if (!fileName) return -1;
    tHostFileTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    i32 slot = LowestFreeSlot(t);
    if (slot >= kHostFileSlots) return -1; // every slot taken: open nothing

    tHostFileSlot& s = t.slots[slot];
    if (IsUnitDrivePath(fileName)) {
        if (!t.unitOps) return -1;
        i32 handle = t.unitOps->open(fileName, mode & 3);
        if (handle < 0) return -1;
        s.kind = tSlotKind::kUnit;
        s.handle = handle;
        return static_cast<i16>(slot);
    }
    std::string path = HostPathFromUnitPath(fileName);
    int fd;
    do {
        fd = ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat st;
    // A read-only open succeeds on a directory, so the type has to be checked afterwards.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    s.kind = tSlotKind::kHost;
    s.fd = fd;
    s.position = 0;
    return static_cast<i16>(slot);
}

// All or nothing in its result: the full size, or 0. On a host file a short read still fills part
// of the buffer and moves the position: asking for 150 bytes of a 100-byte file from the start
// returns 0 and leaves the position at 100.
u32 HostFileReadWork(i16 slot, void* buffer, i32 size) {
    if (size <= 0 || !buffer) return 0;
    tHostFileTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    tHostFileSlot* s = SlotAt(t, slot);
    if (!s) return 0;
    if (s->kind == tSlotKind::kUnit) {
        i32 n = t.unitOps ? t.unitOps->read(s->handle, buffer, static_cast<u32>(size)) : -1;
        return n == size ? static_cast<u32>(size) : 0;
    }
    u8* out = static_cast<u8*>(buffer);
    i32 done = 0;
    while (done < size) {
        ssize_t n = ::pread(s->fd, out + done, size_t(size - done), s->position + done);
        if (n < 0 && errno == EINTR) continue;
        // Zero is the end of the file; a negative value is an error other than an interrupted
        // call, which was retried above.
        if (n <= 0) break;
        done += static_cast<i32>(n);
    }
    s->position += done;
    return done == size ? static_cast<u32>(size) : 0;
}

// whence 0 counts from the start, 1 from the current position and 2 from the end. Failure returns
// 0, the same value as a seek to the start, and leaves the flag at 0.
u32 HostFileSeekWork(i16 slot, i32 offset, u32 whence, u16* negative) {
    if (negative) *negative = 0;
    if (whence > 2) return 0;
    tHostFileTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    tHostFileSlot* s = SlotAt(t, slot);
    if (!s) return 0;
    i64 position;
    if (s->kind == tSlotKind::kUnit) {
        position = t.unitOps ? t.unitOps->seek(s->handle, offset, whence) : -1;
        if (position < 0) return 0;
    } else {
        i64 base = 0;
        if (whence == 1) {
            base = s->position;
        } else if (whence == 2) {
            struct stat st;
            if (::fstat(s->fd, &st) != 0) return 0;
            // The size is asked for at each seek, so it includes what has been written since the
            // open.
            base = st.st_size;
        }
        // The sum is 64-bit, so it cannot overflow as 32 bits would. There is no upper check: a
        // position past the end is accepted.
        position = base + offset;
        if (position < 0) return 0; // a seek before the start fails and moves nothing
        s->position = position;
    }
    // Positions are reported as 32 bits; the flag tells a wrapped (negative) one.
    u32 reported = static_cast<u32>(position);
    // Position 3,000,000,000 does not fit a signed 32-bit value, so it is returned with the flag
    // set to 1; 2,000,000,000 leaves it at 0.
    if (negative) *negative = static_cast<i32>(reported) < 0 ? 1 : 0;
    return reported;
}

// The slot becomes free whatever the underlying close reports; -1 means only that it was not open.
i16 HostFileCloseWork(i16 slot) {
    tHostFileTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    tHostFileSlot* s = SlotAt(t, slot);
    if (!s) return -1;
    if (s->kind == tSlotKind::kUnit) {
        if (t.unitOps) t.unitOps->close(s->handle);
    } else {
        ::close(s->fd);
    }
    *s = tHostFileSlot{};
    return 0;
}

} // namespace

// The lock is released on return, so another thread may take the slot before the caller opens a
// file.
i32 FindFreeHostFileSlot() {
    tHostFileTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    return LowestFreeSlot(t);
}

namespace {

// Returns the byte count when everything was written, else -1. Null data is accepted with size 0.
// After a partial host write the position still advances past the bytes that went out.
i32 HostFileWriteWork(i16 slot, const void* data, u32 size) {
    tHostFileTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    tHostFileSlot* s = SlotAt(t, slot);
    if (!s || (!data && size)) return -1;
    if (s->kind == tSlotKind::kUnit) return t.unitOps ? t.unitOps->write(s->handle, data, size) : -1;
    const u8* in = static_cast<const u8*>(data);
    u32 done = 0;
    while (done < size) {
        ssize_t n = ::pwrite(s->fd, in + done, size - done, s->position + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<u32>(n);
    }
    s->position += done;
    return done == size ? static_cast<i32>(done) : -1;
}

// The position is not moved, so after a host file is cut it may lie past the new end.
i32 HostFileTruncateWork(i16 slot, u32 length) {
    tHostFileTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    tHostFileSlot* s = SlotAt(t, slot);
    if (!s) return -1;
    if (s->kind == tSlotKind::kUnit) return t.unitOps ? t.unitOps->truncate(s->handle, length) : -1;
    return ::ftruncate(s->fd, static_cast<off_t>(length)) == 0 ? 0 : -1;
}

// A finished write may still sit in the system's cache; this waits until the data reaches the
// device.
i32 HostFileCommitWork(i16 slot) {
    tHostFileTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    tHostFileSlot* s = SlotAt(t, slot);
    if (!s) return -1;
    if (s->kind == tSlotKind::kUnit) return t.unitOps ? t.unitOps->commit(s->handle) : -1;
    return ::fdatasync(s->fd) == 0 ? 0 : -1;
}

} // namespace

// Keeps the pointer, not a copy, so ops must outlive its use here. Unit slots already open pass
// their handles to the new table.
void SetUnitFileOps(const tUnitFileOps* ops) {
    tHostFileTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.unitOps = ops;
}

i16 HostFileOpen(const char* fileName, u32 mode) {
    return RunFileWork([&] { return HostFileOpenWork(fileName, mode); });
}

// In a task the buffer is filled while the kernel lock is not held, so other tasks must leave it
// alone until this returns.
u32 HostFileRead(i16 slot, void* buffer, i32 size) {
    return RunFileWork([&] { return HostFileReadWork(slot, buffer, size); });
}

u32 HostFileSeek(i16 slot, i32 offset, u32 whence, u16* negative) {
    return RunFileWork([&] { return HostFileSeekWork(slot, offset, whence, negative); });
}

i16 HostFileClose(i16 slot) {
    return RunFileWork([&] { return HostFileCloseWork(slot); });
}

// The same holds for data: it must stay unchanged until the call returns.
i32 HostFileWrite(i16 slot, const void* data, u32 size) {
    return RunFileWork([&] { return HostFileWriteWork(slot, data, size); });
}

i32 HostFileTruncate(i16 slot, u32 length) {
    return RunFileWork([&] { return HostFileTruncateWork(slot, length); });
}

i32 HostFileCommit(i16 slot) {
    return RunFileWork([&] { return HostFileCommitWork(slot); });
}
