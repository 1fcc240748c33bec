/*
 * Collects written bytes in a buffer and sends them to a device file one write unit at a time.
 * Create or OpenForAppend prepares the buffer, Flush writes each full unit and reserves the next,
 * and Close writes the rest and records the length. state_ is 0 only while a file is being
 * written. After a device error, writes go into a scratch buffer, and Close reports the failure.
 */
#include "storage/flash/file_write.h"

#include "lib/serialize/byte_buffer_block.h"
#include "storage/flash/flash_server.h"

#include <cstring>

tFileWrite::tFileWrite() = default;

tFileWrite::~tFileWrite() {
    Close();
    DropBuffers();
}

void tFileWrite::DropBuffers() {
    // Detached first, so the stream does not point at blocks released below.
    Attach(nullptr, 0);
    u8* buffer = buffer_;
    u8* scratch = scratch_;
    buffer_ = scratch_ = nullptr;
    lib::ReleaseCountedBlock(buffer);
    lib::ReleaseCountedBlock(scratch);
}

i32 tFileWrite::Create(i16 slot, const tString& name, const tCreateAttributes& attributes, u16* handleOut) {
    Close();
    failed_ = false;
    u32 fileId = 0xFFFFFFFF;
    u16 handle = kNoFileHandle;
    i32 result = FlashServer().CreateFileEntry(slot, name, attributes, &fileId, &handle);
    if (handleOut) *handleOut = handle;
    if (result != kFlashDone) {
        state_ = 1;
        return result;
    }
    device_ = FlashServer().DeviceAt(slot);
    writeUnit_ = device_ ? device_->LockedGetWriteUnit() : 0;
    // The slack lets a value run past the end of the unit; Flush moves the surplus to the front.
    buffer_ = writeUnit_ ? lib::NewCountedBlock(writeUnit_ + kSlack) : nullptr;
    handle_ = handle;
    fileId_ = device_ ? device_->LockedGetFileId(handle) : fileId;
    filePosition_ = 0;
    keptLength_ = 0;
    if (!buffer_) {
        // No unit to write in, or no memory: the file stays empty.
        if (device_) device_->LockedSetFileLength(handle, 0);
        FlashServer().SetOpenFlag(fileId_, 0);
        device_.Reset();
        state_ = 1;
        failed_ = true;
        return kFlashRefused;
    }
    Attach(buffer_, i32(writeUnit_) + kSlack);
    state_ = 0;
    return kFlashDone;
}

bool tFileWrite::OpenForAppend(u32 fileId) {
    Close();
    failed_ = false;
    i16 slot = -1;
    u16 handle = 0;
    u8 open = 0;
    // Set before the checks, so each early return leaves the stream not writing.
    state_ = 1;
    if (!FlashServer().FindFile(fileId, &slot, &handle, &open) || open) return false;
    tDeviceRef device = FlashServer().DeviceAt(slot);
    if (!device || !device->LockedReopenForWrite(handle)) return false;
    u32 unit = device->LockedGetWriteUnit();
    if (unit == 0) return false;
    u8* buffer = lib::NewCountedBlock(unit + kSlack);
    if (!buffer) return false;
    i32 length = device->LockedGetFileSize(handle);
    if (length < 0) length = 0;
    // Writes must start on a unit boundary. With length 10000 and unit 4096 the remainder is 1808
    // and start is 8192.
    u32 remainder = u32(length) % unit;
    u32 start = u32(length) - remainder;
    // The last partial unit goes back into the buffer so that writing continues at the end.
    for (u32 done = 0; done < remainder;) {
        u8* block = nullptr;
        i32 size = 0;
        if (!device->ReadData(handle, start + done, nullptr, 0, &block, &size, false) || size <= 0) {
            lib::ReleaseCountedBlock(buffer);
            return false;
        }
        // One read may give less than the remainder, hence the loop, or run past the file's end,
        // hence the cap.
        u32 take = remainder - done < u32(size) ? remainder - done : u32(size);
        std::memcpy(buffer + done, block, take);
        lib::ReleaseCountedBlock(block);
        done += take;
    }
    FlashServer().SetOpenFlag(fileId, 1);
    device_ = device;
    fileId_ = fileId;
    handle_ = handle;
    writeUnit_ = unit;
    buffer_ = buffer;
    filePosition_ = i32(start);
    // The length that Fail will not go below.
    keptLength_ = u32(length);
    Attach(buffer_, i32(unit) + kSlack);
    // The next byte written lands right after the file's old last byte.
    SetWritePosition(i32(remainder));
    state_ = 0;
    return true;
}

bool tFileWrite::Reopen() {
    u32 fileId = fileId_;
    // Close must come first: it writes the buffered tail and the length that OpenForAppend reads
    // back.
    Close();
    return OpenForAppend(fileId);
}

void tFileWrite::Scratch() {
    if (!scratch_) scratch_ = lib::NewCountedBlock(kScratchBytes);
    Attach(scratch_, scratch_ ? kScratchBytes : 0);
}

void tFileWrite::Fail(u32 lengthOnDevice) {
    // The file keeps what reached the device, and what it held before.
    if (lengthOnDevice < keptLength_) lengthOnDevice = keptLength_;
    if (device_) device_->LockedSetFileLength(handle_, lengthOnDevice);
    FlashServer().SetOpenFlag(fileId_, 0);
    filePosition_ = i32(lengthOnDevice);
    state_ = 1;
    failed_ = true;
    device_.Reset();
    // Attaches the scratch block before the old buffer is released, so the stream does not keep a
    // pointer into it.
    Scratch();
    u8* buffer = buffer_;
    buffer_ = nullptr;
    lib::ReleaseCountedBlock(buffer);
}

// Writes `bytes` (at most one unit) from the front of the buffer at the file position.
bool tFileWrite::WriteUnit(u32 bytes) {
    if (!device_->WriteData(handle_, u32(filePosition_), buffer_, bytes)) {
        Fail(u32(filePosition_));
        return false;
    }
    return true;
}

bool tFileWrite::Flush() {
    if (state_ != 0) {
        Scratch(); // absorbs writes after a failure
        return true;
    }
    i32 buffered = WritePosition();
    if (buffered < i32(writeUnit_)) return false;
    if (!WriteUnit(writeUnit_)) return true;
    if (!device_->LockedAllocateNextUnit(handle_)) {
        // The unit itself was written and only the next one is lacking, so it counts towards the
        // length.
        Fail(u32(filePosition_) + writeUnit_);
        return true;
    }
    filePosition_ += i32(writeUnit_);
    // With unit 4096 and 4100 bytes buffered, 4 bytes move to the front for the next unit.
    i32 rest = buffered - i32(writeUnit_);
    if (rest > 0) std::memmove(buffer_, buffer_ + writeUnit_, size_t(rest));
    SetWritePosition(rest);
    return true;
}

i32 tFileWrite::Close() {
    if (state_ != 0) {
        // failed_ is kept, so closing again still returns 1 until the next Create or OpenForAppend
        // clears it.
        i32 result = failed_ ? 1 : 0;
        DropBuffers();
        device_.Reset();
        return result;
    }
    i32 result = 0;
    if (device_ && device_->LockedFileIdEquals(handle_, fileId_)) {
        // Taken before the writes below, because Flush and Fail change filePosition_.
        u32 end = u32(filePosition_) + u32(WritePosition());
        // Only more than a unit needs Flush. An exactly full unit is written below, which avoids
        // reserving a next unit that would stay empty.
        if (u32(WritePosition()) > writeUnit_) Flush();
        if (state_ == 0 && WritePosition() > 0) {
            u32 rest = u32(WritePosition());
            std::memset(buffer_ + rest, 0, writeUnit_ + kSlack - rest);
            if (!WriteUnit(rest)) result = 1;
        }
        // State is tested again because a failed write has already recorded a length and cleared
        // the open flag in Fail.
        if (state_ == 0) {
            if (!device_->LockedSetFileLength(handle_, end)) result = 1;
            FlashServer().SetOpenFlag(fileId_, 0);
        } else {
            result = 1;
        }
    } else if (device_) {
        result = 1; // the file went away with its device
    }
    state_ = 1;
    device_.Reset();
    DropBuffers();
    return result;
}

// Does not write out this stream's own buffer; Close does that.
void tFileWrite::Commit() { FlashServer().CheckDevices(); }

i32 tFileWrite::CreateOrReplace(i16 slot, const tString& name, const tCreateAttributes& attributes, bool) {
    // No file of that name is ever found, so neither appending nor erasing comes in.
    return Create(slot, name, attributes);
}

void DeleteFileWriteObject(void* p) { DeleteObject<tFileWrite>(p); }
