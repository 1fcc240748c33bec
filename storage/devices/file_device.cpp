/*
 * Presents one host file as handle 0 of a card. Mount opens the file and CreateFile opens it
 * afresh, making it if needed; WriteBlocks collects data in gather_, and FlushWrites passes it on
 * before sizes, reads, cuts and closes. A failed flush sets writeFailed_ and goodEnd_, which
 * refuse further writes and limit the final length until CreateFile or ReopenForWrite clears the
 * flag.
 */
#include "storage/devices/file_device.h"

#include "host/files/device_io.h"
#include "host/files/drives_files.h"
#include "kernel/trace.h"
#include "storage/devices/slot_argument.h"
#include "storage/flash/file_type.h"
#include "storage/flash/flash_server.h"
#include "storage/flash/host_call.h"

tFileDevice::tFileDevice(u16 instance, u16 deviceNumber, const std::string& path)
    : tDevice(instance, deviceNumber), path_(path) {
    deviceType = kDeviceTypeSingleFile;
    blockSize = kFileDeviceBlockBytes;
    block_ = new u8[kFileDeviceBlockBytes];
}

tFileDevice::~tFileDevice() {
    CloseFile();
    delete[] block_;
}

void tFileDevice::CloseFile() {
    FlushWrites();
    if (fd_ >= 0) DeviceFileClose(fd_);
    fd_ = -1;
}

bool tFileDevice::FlushWrites() {
    if (!gather_.Pending()) return true;
    // Taken before the flush, so it doesn't depend on what Flush leaves behind. Only the first
    // failure sets goodEnd_: if the run at 65536 is lost, SetFileLength with 100000 cuts to 65536
    // and returns false.
    u64 start = gather_.Start();
    if (OffCpu([&] { return gather_.Flush(); })) return true;
    if (!writeFailed_) goodEnd_ = u32(start);
    writeFailed_ = true;
    DbgPrintf("Single File Device: a write to the host failed");
    return false;
}

// The sync covers only what the host already has, so the gathered run goes first.
void tFileDevice::Flush() {
    FlushWrites();
    if (fd_ >= 0) OffCpu([&] { return DeviceFileSync(fd_); });
}

void tFileDevice::OpenFile() {
    if (fd_ >= 0 || path_.empty()) return;
    i32 fd = OffCpu([&] { return DeviceFileOpen(path_.c_str(), tDeviceFileMode::kReadWrite); });
    // A file that can't be opened for writing is still shown, for reading only.
    if (fd < 0) fd = OffCpu([&] { return DeviceFileOpen(path_.c_str(), tDeviceFileMode::kRead); });
    fd_ = fd >= 0 ? fd : -1;
}

void tFileDevice::Mount() {
    OpenFile();
    fileHandleCount = fd_ >= 0 ? 1 : 0;
    if (path_.size() > 3) fileType_ = GetFileTypeFromName(path_.c_str());
    present = 1;
    status = 1;
}

i32 tFileDevice::GetFileSize(u16 handle) {
    u64 size = 0;
    if (handle == 0) FlushWrites(); // the host file holds every byte written
    if (handle != 0 || !OffCpu([&] { return HostFileSize(path_, &size); })) return 0;
    // The result is a signed 32-bit value, so a 3 GiB file reports 0x7FFFFFFF.
    return i32(size > 0x7FFFFFFF ? 0x7FFFFFFF : size);
}

const tString& tFileDevice::GetFileName(u16 handle, tString& out) {
    out = tString(handle == 0 ? path_.c_str() : "");
    return out;
}

const tString& tFileDevice::GetDeviceName(tString& out) {
    out = tString("Single File Device");
    return out;
}

i32 tFileDevice::CreateFile(u32 fileId, const tString&, const tCreateAttributes& attributes, u16* handle) {
    *handle = 0;
    fileId_ = fileId;
    CloseFile();
    // Cleared after CloseFile, because flushing the old run there can set the flag again.
    writeFailed_ = false;
    i32 fd = path_.empty() ? -1 : OffCpu([&] { return HostFileOpenOrCreate(path_); });
    fd_ = fd >= 0 ? fd : -1;
    fileHandleCount = fd_ >= 0 ? 1 : 0;
    fileType_ = path_.size() > 3 ? GetFileTypeFromName(path_.c_str()) : 0;
    if (fileType_ == 0) fileType_ = attributes.fileType;
    FlashServer().SendFilesChanged();
    return kDeviceDone;
}

bool tFileDevice::ReopenForWrite(u16 handle) {
    if (handle == 0) writeFailed_ = false;
    return true;
}

void tFileDevice::CloseHandle(u16 handle) {
    if (handle == 0) FlushWrites();
}

bool tFileDevice::SetFileLength(u16 handle, u32 length) {
    if (handle != 0 || fd_ < 0) return false;
    // Bytes still gathered would otherwise reach the host after the cut and could lengthen the
    // file again.
    FlushWrites();
    // A file whose writes did not all reach the host keeps what did, and says so.
    bool failed = writeFailed_;
    if (failed && length > goodEnd_) length = goodEnd_;
    return OffCpu([&] { return HostFileSetLength(fd_, length); }) && !failed;
}

void tFileDevice::SetFileId(u16 handle, u32 fileId) {
    if (handle == 0) fileId_ = fileId;
}

const u8* tFileDevice::ReadBlock(u16 handle, u32 position) {
    if (handle != 0 || fd_ < 0) return nullptr;
    if (!FlushWrites()) return nullptr;
    if (!OffCpu([&] { return DeviceFileReadAt(fd_, position, block_, kFileDeviceBlockBytes); })) return nullptr;
    // Every read shares this buffer, so the data lasts only until the next ReadBlock.
    return block_;
}

bool tFileDevice::WriteBlock(u16 handle, u32 position, const u8* data) {
    return WriteBlocks(handle, position, data, 1);
}

// A run of blocks is one host write.
bool tFileDevice::WriteBlocks(u16 handle, u32 position, const u8* data, u32 count) {
    if (handle != 0 || fd_ < 0) return false;
    u64 bytes = u64(count) * kFileDeviceBlockBytes;
    // The 64-bit sum can't wrap: position 0xFFFFE000 plus 8192 gives 0x100000000 and is refused.
    if (u64(position) + bytes > 0xFFFFFFFFu || writeFailed_) return false;
    if (gather_.Append(fd_, position, data, u32(bytes))) return true;
    // Append refused the blocks, so the pending run goes out first and they are offered again;
    // refused once more, they are written directly.
    if (!FlushWrites()) return false;
    return gather_.Append(fd_, position, data, u32(bytes)) ||
           OffCpu([&] { return DeviceFileWriteAt(fd_, position, data, u32(bytes)); });
}

tDevice* MakeFileDevice(u16 instance, u16 deviceNumber) {
    std::string path;
    GetSlotArgument(deviceNumber, &path);
    return new tFileDevice(instance, deviceNumber, path);
}
