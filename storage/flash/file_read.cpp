/*
 * Reads a device file, a host file or a memory buffer through one movable window of bytes. An open
 * call sets the source and its length; device and host files start with an empty window, so their
 * first read goes through Refill. Refill moves the window forward, while Seek places it anywhere.
 * Windows change through SetWindow, which keeps the reference counts right. Device access first
 * checks that the handle still belongs to the file id, since the file can vanish while the stream
 * is open.
 */
#include "storage/flash/file_read.h"

#include "host/files/host_file.h"
#include "kernel/kernel_lock.h"
#include "kernel/trace.h"
#include "lib/serialize/byte_buffer_block.h"
#include "storage/flash/file_system_lock.h"
#include "storage/flash/flash_server.h"

#include <cstring>

tFileRead::tFileRead() = default;

tFileRead::~tFileRead() { Close(); }

// Takes over the caller's reference to counted. The new window is attached before the old one is
// released, so the stream never points at freed memory.
void tFileRead::SetWindow(u8* counted, i32 position, i32 size) {
    u8* old = window_;
    window_ = counted;
    windowPosition_ = position;
    Attach(counted, size);
    lib::ReleaseCountedBlock(old);
}

void tFileRead::ZeroWindow(i32 position) {
    u8* zeros = lib::NewCountedBlock(kZeroWindow);
    if (zeros) std::memset(zeros, 0, kZeroWindow);
    // Without memory for the zeros the window is empty but still stands at the asked position.
    SetWindow(zeros, position, zeros ? kZeroWindow : 0);
}

// Expects a stream that Close has already reset. Nothing is stored until the device has opened the
// handle, so a refusal leaves the stream closed.
bool tFileRead::OpenOn(u32 fileId, i16 slot, u16 handle, bool useCache) {
    tDeviceRef device = FlashServer().DeviceAt(slot);
    if (!device || !device->LockedOpenHandle(handle)) return false;
    device_ = device;
    fileId_ = fileId;
    handle_ = handle;
    length_ = device->LockedGetFileSize(handle);
    if (length_ < 0) length_ = 0;
    bool cached;
    {
        tFileSystemLockGuard lock;
        // IsCached has no locked wrapper, so the lock is taken here by hand.
        cached = device->IsCached();
    }
    useCache_ = useCache && cached ? 1 : 0;
    SetWindow(nullptr, 0, 0);
    return true;
}

i32 tFileRead::Open(u32 fileId, bool useCache) {
    Close();
    i16 slot = -1;
    u16 handle = 0;
    u8 open = 0;
    if (!FlashServer().FindFile(fileId, &slot, &handle, &open)) return 0;
    return OpenOn(fileId, slot, handle, useCache) ? 1 : 0;
}

i32 tFileRead::OpenOnDevice(u32 fileId, i16 slot, bool useCache) {
    Close();
    i16 tableSlot = -1;
    u16 handle = 0;
    u8 open = 0;
    // The slot range is tested before the file table is searched. The slot found there is ignored:
    // the caller's slot is used with the table's handle.
    bool ok = slot >= 0 && slot < FlashServer().SlotCount() &&
              FlashServer().FindFile(fileId, &tableSlot, &handle, &open) && OpenOn(fileId, slot, handle, useCache);
    if (!ok) DbgPrintf("Failed File Open: %i, %i", i32(fileId), slot);
    return ok ? 1 : 0;
}

i32 tFileRead::OpenHost(i16 hostSlot) {
    Close();
    u16 negative = 0;
    u32 end = HostFileSeek(hostSlot, 0, 2, &negative);
    if (hostSlot < 0 || hostSlot >= kHostFileSlots) return 0;
    HostFileSeek(hostSlot, 0, 0, &negative);
    hostSlot_ = hostSlot;
    // A length that does not fit a positive i32 counts as 0, so the stream then reads as empty.
    length_ = negative || end > 0x7FFFFFFF ? 0 : i32(end);
    SetWindow(nullptr, 0, 0);
    return 1;
}

i32 tFileRead::OpenMemory(u8* buffer, i32 length) {
    Close();
    if (!buffer || length < 0) return 0;
    // Two references are taken: this one for memoryBuffer_, which lasts until Close, and the next
    // for the window, which SetWindow gives up as soon as the window moves.
    lib::RetainCountedBlock(buffer);
    memoryBuffer_ = buffer;
    memory_ = 1;
    length_ = length;
    lib::RetainCountedBlock(buffer);
    SetWindow(buffer, 0, length);
    return 1;
}

void tFileRead::Close() {
    // The id check keeps a handle that now belongs to another file from being closed on its
    // behalf.
    if (device_ && fileId_ != 0xFFFFFFFF && device_->LockedFileIdEquals(handle_, fileId_))
        device_->LockedCloseHandle(handle_);
    device_.Reset();
    if (hostSlot_ >= 0) HostFileClose(hostSlot_);
    hostSlot_ = -1;
    fileId_ = 0xFFFFFFFF;
    memory_ = 0;
    length_ = 0;
    useCache_ = 0;
    SetWindow(nullptr, 0, 0);
    lib::ReleaseCountedBlock(memoryBuffer_);
    memoryBuffer_ = nullptr;
}

bool tFileRead::DeviceFileValid() {
    return device_ && fileId_ != 0xFFFFFFFF && device_->LockedFileIdEquals(handle_, fileId_);
}

// A position inside the window only moves the read position. Otherwise the window is replaced
// according to the source. A negative position or a failed read on a device file closes the
// stream.
void tFileRead::Seek(i32 position) {
    if (position >= windowPosition_ && position < windowPosition_ + Size()) {
        SetReadPosition(position - windowPosition_);
        return;
    }
    if (memory_) {
        // Back inside the buffer after reading or seeking past its end: the whole buffer
        // again; outside it an empty window at that position.
        if (position >= 0 && position < length_ && memoryBuffer_) {
            lib::RetainCountedBlock(memoryBuffer_);
            SetWindow(memoryBuffer_, 0, length_);
            SetReadPosition(position);
        } else {
            SetWindow(nullptr, position, 0);
        }
        return;
    }
    if (hostSlot_ >= 0) {
        // Host positions are clamped to the last byte. An empty file gives -1 here, which the next
        // line turns into 0, and want then becomes 0.
        if (position > length_ - 1) position = length_ - 1;
        if (position < 0) position = 0;
        u16 negative = 0;
        HostFileSeek(hostSlot_, position, 0, &negative);
        i32 want = length_ - position < kHostWindow ? length_ - position : kHostWindow;
        u8* window = lib::NewCountedBlock(kHostWindow);
        if (!window || want <= 0 || HostFileRead(hostSlot_, window, want) == 0) want = 0;
        SetWindow(window, position, want);
        return;
    }
    if (position >= 0 && DeviceFileValid()) {
        if (position >= length_) {
            // An empty window past the end makes the next Refill supply zeros from this position.
            SetWindow(nullptr, position, 0);
            return;
        }
        u8* block = nullptr;
        i32 size = 0;
        // Stays 0 unless ReadData hands over a whole cached block; the block then starts at
        // position itself.
        i32 offset = 0;
        if (device_->ReadData(handle_, u32(position), nullptr, 0, &block, &size, useCache_ != 0, &offset)) {
            // With the cache, position 1300 gives the block at 1024 and offset 276. In a file of
            // 1400 bytes the size is cut from 512 to 376, so bytes after the end are not read as
            // data.
            i32 start = position - offset;
            if (start + size > length_) size = length_ - start;
            SetWindow(block, start, size);
            SetReadPosition(offset);
            return;
        }
    }
    Close();
}

// Moves the window on and keeps the unread bytes at its front, so a value that straddles two
// blocks can be read in one piece. The old window must live until SetWindow, because unread points
// into it.
bool tFileRead::Refill(u8* endOut) {
    i32 windowEnd = windowPosition_ + Size();
    bool source = memory_ == 0 && (hostSlot_ >= 0 || DeviceFileValid());
    if (source && windowEnd < length_) {
        i32 tail = Size() - ReadPosition();
        if (tail < 0) tail = 0;
        const u8* unread = Buffer() ? Buffer() + ReadPosition() : nullptr;
        // With a window of 0 to 512 and 4 bytes unread, the new window starts at 508 and holds
        // those 4 bytes followed by the block at 512.
        i32 start = windowEnd - tail;
        u8* block = nullptr;
        i32 size = 0;
        if (hostSlot_ >= 0) {
            block = lib::NewCountedBlock(kHostWindow + tail);
            i32 want = length_ - windowEnd < kHostWindow ? length_ - windowEnd : kHostWindow;
            if (block) {
                if (tail > 0) std::memcpy(block, unread, size_t(tail));
                u16 negative = 0;
                HostFileSeek(hostSlot_, windowEnd, 0, &negative);
                if (HostFileRead(hostSlot_, block + tail, want) == 0) want = 0;
                size = tail + want;
            }
        } else if (!device_->ReadData(handle_, u32(windowEnd), unread, tail, &block, &size, useCache_ != 0)) {
            Close();
            // Close has reset the window, so the saved windowEnd puts the zeros where reading
            // stopped.
            ZeroWindow(windowEnd);
            return false;
        }
        if (start + size >= length_) {
            size = length_ - start;
            if (endOut) *endOut = 1;
        }
        SetWindow(block, start, size);
        return true;
    }
    // The window already reaches the end: zeros from here on.
    ZeroWindow(windowEnd);
    if (endOut && windowEnd >= length_) *endOut = 1;
    return true;
}

bool tFileRead::AtEnd() {
    bool open = memory_ || hostSlot_ >= 0 || DeviceFileValid();
    // The sum is done in 64 bits so that a length near the i32 limit cannot overflow. With length
    // 1000 the end is reported once the window reaches 1512.
    return !open || i64(windowPosition_) + Size() >= i64(length_) + kEndSlack;
}

i32 tFileRead::GetDeviceId() const { return device_ ? i32(device_->deviceNumber) : -1; }

void DeleteFileReadObject(void* p) { DeleteObject<tFileRead>(p); }
