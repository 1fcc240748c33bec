/*
 * Serves a fixed table of files from one image file, reading straight from the image and gathering
 * writes in memory. Mount must open the image before ReadBlock can return data, and
 * GetInternalInfo must accept the key before CreateFile takes a row. WriteBlock then fills that
 * row's buffer until SetFileLength ends the write. A non-null buffer is what marks a row as being
 * written.
 */
#include "storage/flash/internal_device.h"

#include "host/files/device_io.h"
#include "host/startup/executable_name.h"
#include "kernel/trace.h"
#include "lib/serialize/byte_buffer_block.h"
#include "storage/flash/host_call.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constinit tInternalFileRow gRows[kInternalFiles] = {
    {"Boot 1.bt1", 0x40000, 0x20000, 8},
    {"Boot 2.bt2", 0, 0, 7},
    {"Main Program.laf", 0x60000, 0x9A0000, 5},
    {"User Data.dat", 0x7C00000, 0x400000, 6},
    {"Default Chart.slg", 0, 0, 0},
    {"Background Map.at5", 0xA80000, 0x6000000, 1},
};
// Replaces the start in row 5 on each InternalFileRow call, so a new default put only in the table
// would have no effect.
constinit std::atomic<u32> gBackgroundMapStart{0xA80000};

constexpr int kBackgroundMapRow = 5;
// As a requested type this matches any row; no row of the table has type 2 itself.
constexpr u16 kAnyRowType = 2;

} // namespace

const tInternalFileRow& InternalFileRow(int index) {
    gRows[kBackgroundMapRow].start = gBackgroundMapStart.load();
    return gRows[index];
}

void SetInternalBackgroundMapStart(u32 start) { gBackgroundMapStart.store(start); }

tInternalDevice::tInternalDevice(u16 instance, u16 deviceNumber) : tDevice(instance, deviceNumber) {
    deviceType = kDeviceTypeInternal;
    freeBytes = 0x200000;
    blockSize = kInternalBlockBytes;
    blockCount = 0x8000000 / kInternalBlockBytes; // 128 MiB: the end of the last row
    fileHandleCount = kInternalFiles;
}

tInternalDevice::~tInternalDevice() {
    for (tWriting& w : files_) DropBuffer(w);
    DeviceFileClose(imageFd_);
}

// Frees the row for another CreateFile but keeps fileId, so FileIdEquals and GetFileId still
// answer with it after the write has ended.
void tInternalDevice::DropBuffer(tWriting& w) {
    u8* buffer = w.buffer;
    w.buffer = nullptr;
    w.expectedLength = 0;
    w.position = 0;
    lib::ReleaseCountedBlock(buffer);
}

void tInternalDevice::Mount() {
    std::string path = ExeSiblingPath(".al0");
    // The trailing 0 becomes the last digit of the instance: instance 3 uses ".al3".
    path.back() = char('0' + instance % 10);
    std::snprintf(imagePath_, sizeof imagePath_, "%s", path.c_str());
    if (imageFd_ < 0)
        imageFd_ = OffCpu([&] { return DeviceFileOpen(imagePath_, tDeviceFileMode::kReadWriteCreate); });
    if (imageFd_ < 0) {
        // Neither opened nor created: the device is absent rather than failing its reads.
        DbgPrintf("Internal flash: cannot open or create %s (%i)", imagePath_, -imageFd_);
        present = 0;
        return;
    }
    present = 1;
    status = 1;
}

i32 tInternalDevice::GetFileSize(u16 handle) {
    return handle < kInternalFiles ? i32(InternalFileRow(handle).size) : 0;
}

i32 tInternalDevice::GetFileType(u16 handle) {
    return handle < kInternalFiles ? InternalFileRow(handle).type : 0;
}

const tString& tInternalDevice::GetFileName(u16 handle, tString& out) {
    out = tString(handle < kInternalFiles ? InternalFileRow(handle).name : "");
    return out;
}

const tString& tInternalDevice::GetDeviceName(tString& out) {
    out = tString("Internal Flash");
    return out;
}

i32 tInternalDevice::CreateFile(u32 fileId, const tString&, const tCreateAttributes& attributes,
                                u16* handle) {
    *handle = kNoFileHandle;
    if (writeLocked_) return kDeviceRefused;
    // First fit in table order: on an idle, unlocked device type 2 takes row 0 and type 5 takes
    // row 2, while type 7 is refused because its only row has size 0.
    for (u16 row = 0; row < kInternalFiles; ++row) {
        const tInternalFileRow& r = InternalFileRow(row);
        if (r.size == 0 || files_[row].buffer) continue; // empty rows and rows in use
        if (attributes.fileType != kAnyRowType && i32(attributes.fileType) != r.type) continue;
        u8* buffer = lib::NewCountedBlock(r.size);
        if (!buffer) continue;
        std::memset(buffer, 0xFF, r.size); // erased flash
        files_[row] = tWriting{buffer, 0, attributes.expectedLength, fileId};
        *handle = row;
        return kDeviceDone;
    }
    return kDeviceRefused;
}

bool tInternalDevice::AllocateNextUnit(u16 handle) {
    if (writeLocked_ || handle >= kInternalFiles || !files_[handle].buffer) return false;
    tWriting& w = files_[handle];
    // position is the start of the current unit, and the first unit needs no call. In a row of
    // 0x20000 bytes 31 calls succeed, up to position 0x1F000, and the next one fails.
    if (w.position + kInternalWriteUnit >= InternalFileRow(handle).size) return false;
    w.position += kInternalWriteUnit;
    return true;
}

bool tInternalDevice::WriteBlock(u16 handle, u32 position, const u8* data) {
    if (writeLocked_ || handle >= kInternalFiles || !files_[handle].buffer) return false;
    // Summed in 64 bits, so a position near 0xFFFFFFFF cannot wrap round and pass.
    if (u64(position) + kInternalBlockBytes > InternalFileRow(handle).size) return false;
    std::memcpy(files_[handle].buffer + position, data, kInternalBlockBytes);
    return true;
}

// The buffer is dropped whether or not the write succeeds, so a failed file has to start again at
// CreateFile.
bool tInternalDevice::SetFileLength(u16 handle, u32 length) {
    if (writeLocked_ || handle >= kInternalFiles) return false;
    tWriting& w = files_[handle];
    if (!w.buffer) return false;
    bool ok = true;
    if (length == w.expectedLength && length > 0 && imageFd_ >= 0) {
        const tInternalFileRow& r = InternalFileRow(handle);
        // Rounds up to whole blocks: a length of 1000 writes 1024 bytes, the tail being 0xFF from
        // CreateFile unless WriteBlock covered it.
        u32 bytes = (length + kInternalBlockBytes - 1) / kInternalBlockBytes * kInternalBlockBytes;
        if (bytes > r.size) bytes = r.size;
        ok = OffCpu([&] {
            return DeviceFileWriteAt(imageFd_, r.start, w.buffer, bytes) && DeviceFileSync(imageFd_);
        });
        if (!ok) DbgPrintf("Internal flash: writing %s failed", r.name);
    } else if (length != w.expectedLength) {
        ok = false;
    }
    DropBuffer(w);
    return ok;
}

bool tInternalDevice::FileIdEquals(u16 handle, u32 fileId) {
    return handle < kInternalFiles && files_[handle].fileId == fileId;
}

void tInternalDevice::SetFileId(u16 handle, u32 fileId) {
    if (handle < kInternalFiles) files_[handle].fileId = fileId;
}

u32 tInternalDevice::GetFileId(u16 handle) { return handle < kInternalFiles ? files_[handle].fileId : 0xFFFFFFFF; }

i32 tInternalDevice::GetInternalInfo(u32 key) {
    if (key != kInternalUnlockKey) return 2;
    // Nothing in the class sets the lock again, so one accepted key lasts for the life of the
    // object.
    writeLocked_ = false;
    return 0;
}

// The result points into block_, which all handles share, so the next call overwrites it. Data
// still in a write buffer does not show here, and a position at or past the row's end gives zeros.
const u8* tInternalDevice::ReadBlock(u16 handle, u32 position) {
    if (imageFd_ < 0 || handle >= kInternalFiles) return nullptr;
    std::memset(block_, 0, sizeof block_);
    const tInternalFileRow& r = InternalFileRow(handle);
    if (position >= r.size) return block_;
    if (!OffCpu([&] { return DeviceFileReadAt(imageFd_, u64(r.start) + position, block_, kInternalBlockBytes); }))
        return nullptr;
    return block_;
}

void tInternalDevice::Flush() {
    if (imageFd_ >= 0) OffCpu([&] { return DeviceFileSync(imageFd_); });
}

tDevice* MakeInternalDevice(u16 instance, u16 deviceNumber) { return new tInternalDevice(instance, deviceNumber); }
