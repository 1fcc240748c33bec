/*
 * Presents the files of a host folder and of its ChartLib\Charts subfolder as a device of the
 * Flash package. Mount chooses the root, a MapsN folder or a drive it has found, and fills a table
 * whose index is the file handle. Reads share one window and, for files not open for writing, one
 * reader. Writes collect in gather_ and reach the host later, so reading a file back flushes it
 * first, and SetFileLength ends the writing. A failed flush marks the file's entry, and further
 * writes to it are refused until it is opened anew.
 */
#include "storage/devices/directory_device.h"

#include "host/files/device_io.h"
#include "host/files/drives.h"
#include "host/files/drives_files.h"
#include "host/startup/executable_name.h"
#include "host/files/host_path.h"
#include "kernel/trace.h"
#include "storage/devices/slot_argument.h"
#include "storage/flash/file_type.h"
#include "storage/flash/host_call.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <strings.h>

namespace {

// Where the next drive search begins. All directory devices share it, so a second one goes on
// after the letter tried last instead of starting over.
constinit std::atomic<char> gNextLetter{kFirstDriveLetter};
constexpr const char* kChartFolder = "ChartLib\\Charts\\";

char NextLetterAfter(char letter) { return letter >= kLastDriveLetter ? kFirstDriveLetter : char(letter + 1); }

bool IsPlainName(const char* name) {
    if (!*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    // The name has to be a single path component. The u8 cast matters where char is signed: UTF-8
    // bytes from 0x80 up would count as negative and be refused as control characters.
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\' || *p == ':' || u8(*p) < 0x20) return false;
    return true;
}

} // namespace

char DirectoryNextDriveLetter() { return gNextLetter.load(); }
void SetDirectoryNextDriveLetter(char letter) { gNextLetter.store(letter); }

// The chart prefix is matched without regard to case: chartlib\charts\a.bin goes to the chart
// folder, a.bin to the root, and other\a.bin is refused for its backslash. On false, path is left
// as it was.
bool DirectoryPathForNewFile(const std::string& root, const char* unitName, std::string* path) {
    size_t chartLength = std::strlen(kChartFolder);
    if (strncasecmp(unitName, kChartFolder, chartLength) == 0) {
        const char* name = unitName + chartLength;
        if (!IsPlainName(name)) return false;
        // Built the same way as in Mount, so a new chart file lands in the folder that the next
        // mount lists.
        std::string folder = HostPathFromUnitPath((root + "\\ChartLib\\Charts").c_str());
        *path = folder + "/" + name;
        return true;
    }
    if (!IsPlainName(unitName)) return false;
    *path = root + "/" + unitName;
    return true;
}

// With kByInstance, instance 0 shows a Maps folder and a higher instance looks for a drive.
tDirectoryDevice::tDirectoryDevice(u16 instance, u16 deviceNumber, tMode mode)
    : tDevice(instance, deviceNumber),
      wantsDrive_(mode == tMode::kDrive || (mode == tMode::kByInstance && instance > 0)) {
    deviceType = kDeviceTypeFolder;
    blockSize = 16384;
    entries_ = new tEntry[kDirectoryMaxFiles];
    // ReadBlock hands out pointers into this buffer, so a block is good only until a later read
    // refills it.
    window_ = new u8[kDirectoryReadWindow];
}

tDirectoryDevice::~tDirectoryDevice() {
    // Gathered bytes go out through an entry's descriptor, so this comes before the loop that
    // closes them.
    FlushWrites();
    CloseReader();
    for (u16 i = 0; i < count_; ++i)
        if (entries_[i].fd >= 0) DeviceFileClose(entries_[i].fd);
    delete[] entries_;
    delete[] window_;
}

bool tDirectoryDevice::FlushWrites() {
    if (!gather_.Pending()) return true;
    // Taken before the flush, so that a failure can be charged to the right entry.
    i32 fd = gather_.File();
    u64 start = gather_.Start();
    if (OffCpu([&] { return gather_.Flush(); })) return true;
    for (u16 i = 0; i < count_; ++i) {
        tEntry& e = entries_[i];
        if (e.fd != fd || e.writeFailed) continue;
        e.writeFailed = true;
        // The first failure fixes goodEnd. If a run starting at 65536 is lost,
        // SetFileLength(100000) later cuts the file to 65536 and returns false.
        e.goodEnd = u32(start);
    }
    DbgPrintf("Map directory: a write to the host failed");
    return false;
}

void tDirectoryDevice::Flush() {
    FlushWrites();
    if (!root_.empty()) OffCpu([&] { return DeviceFolderSync(root_.c_str()); });
}

// Drops the window along with the reader, so the next ReadBlock goes to the host again. 0xFFFF
// stands for no handle.
void tDirectoryDevice::CloseReader() {
    if (readerFd_ >= 0) DeviceFileClose(readerFd_);
    readerFd_ = -1;
    readerHandle_ = 0xFFFF;
    windowHandle_ = 0xFFFF;
}

u32 tDirectoryDevice::DetectMedia() {
    if (!wantsDrive_) return 1;
    if (driveLetter_) {
        u32 id = OffCpu([&] {
            std::string folder;
            bool same = GetDriveFolder(driveLetter_, &folder) && folder == driveFolder_;
            return same ? GetDriveIdentity(driveFolder_) : kNoDrive;
        });
        if (id != kNoDrive) return id;
        // Another folder under the same letter counts as gone too. The caller sees kNoMedia once
        // before the search starts again, so a swapped drive shows up as a removal first.
        driveLetter_ = 0; // gone: look again next time
        driveFolder_.clear();
        return kNoMedia;
    }
    // One call tries at most three letters, and the shared letter moves on even when nothing is
    // found. From F it tries F, G and H, and the next search starts at I, provided the last letter
    // is not reached before.
    for (int tries = 0; tries < 3; ++tries) {
        char letter = gNextLetter.load();
        gNextLetter.store(NextLetterAfter(letter));
        std::string folder;
        if (OffCpu([&] { return GetDriveFolder(letter, &folder); })) {
            u32 id = OffCpu([&] { return GetDriveIdentity(folder); });
            if (id == kNoDrive) continue;
            driveLetter_ = letter;
            driveFolder_ = folder;
            return id;
        }
    }
    return kNoMedia;
}

void tDirectoryDevice::AddFolder(const std::string& folder) {
    std::vector<std::string> names = ListFolderFiles(folder);
    for (const std::string& name : names) {
        // Files beyond the table's size are left out without a message. Mount adds the root first,
        // so chart files are the first to be dropped.
        if (count_ >= kDirectoryMaxFiles) return;
        tEntry& e = entries_[count_++];
        e = tEntry{};
        e.path = folder + "/" + name;
        u64 size = 0;
        // A size the host does not give shows as 0, and one above 32 bits is held at 0xFFFFFFFF.
        e.size = HostFileSize(e.path, &size) ? u32(size > 0xFFFFFFFF ? 0xFFFFFFFF : size) : 0;
        e.type = GetFileTypeFromName(name.c_str());
    }
}

void tDirectoryDevice::RefreshFreeBytes() {
    u64 bytes = 0;
    // If the host gives no answer, the last known figure stays.
    if (OffCpu([&] { return GetDiskFreeSpace(root_, &bytes); })) freeBytes = bytes;
}

void tDirectoryDevice::Mount() {
    FlushWrites();
    CloseReader();
    for (u16 i = 0; i < count_; ++i)
        if (entries_[i].fd >= 0) DeviceFileClose(entries_[i].fd);
    // Handles given out earlier are void from here on, as each is an index into the table now
    // refilled.
    count_ = 0;
    fileHandleCount = 0;
    label_.clear();
    if (wantsDrive_) {
        // A drive found by an earlier presence check is kept. Otherwise one search is made, and if
        // it finds nothing the device stays unmounted with an empty table.
        if (!driveLetter_) DetectMedia();
        if (!driveLetter_) {
            present = 0;
            mounted_ = false;
            root_.clear();
            return;
        }
        root_ = driveFolder_;
        tVolumeInformation info;
        if (OffCpu([&] { return GetVolumeInformation(root_, &info); })) label_ = info.label;
    } else {
        std::string maps = std::string(GetExeFolder()) + "/Maps0";
        // Overwrites the 0 of Maps0 with the last digit of the instance: 3 gives Maps3, 12 gives
        // Maps2.
        maps.back() = char('0' + instance % 10);
        root_ = maps;
    }
    OffCpu([&] {
        AddFolder(root_);
        std::string charts = HostPathFromUnitPath((root_ + "\\ChartLib\\Charts").c_str());
        AddFolder(charts);
        return true;
    });
    fileHandleCount = count_;
    blockSize = kDirectoryBlockBytes;
    present = 1;
    status = 1;
    mounted_ = true;
    RefreshFreeBytes();
}

// A file of 2 GiB or more shows its first 2 GiB - 1 bytes, never a negative size.
i32 tDirectoryDevice::GetFileSize(u16 handle) {
    if (handle >= count_) return 0;
    u32 size = entries_[handle].size;
    return i32(size > 0x7FFFFFFF ? 0x7FFFFFFF : size);
}

i32 tDirectoryDevice::GetFileType(u16 handle) { return handle < count_ ? entries_[handle].type : 0; }

const tString& tDirectoryDevice::GetFileName(u16 handle, tString& out) {
    // This is the host path with its folder, not the bare name. It is empty for a bad handle and
    // for an entry whose path ReadBlock has cleared.
    out = tString(handle < count_ ? entries_[handle].path.c_str() : "");
    return out;
}

const tString& tDirectoryDevice::GetDeviceName(tString& out) {
    out = tString(label_.empty() ? "Map directory" : label_.c_str());
    return out;
}

i32 tDirectoryDevice::CreateFile(u32 fileId, const tString& name, const tCreateAttributes& attributes,
                                 u16* handle) {
    *handle = kNoFileHandle;
    if (!mounted_ || !present) return kDirectoryNotMounted;
    char unitName[1024];
    if (name.ToUtf8(unitName, sizeof unitName) < 0) return kDirectoryNotWritable;
    std::string path;
    if (!DirectoryPathForNewFile(root_, unitName, &path)) return kDirectoryNotWritable;
    if (!OffCpu([&] { return FolderIsWritable(root_); })) return kDirectoryNotWritable;
    // Checked before the host file is made, so a full table leaves no stray file behind.
    if (count_ >= kDirectoryMaxFiles) return kDirectoryCreateFull;
    i32 fd = OffCpu([&] { return HostFileCreateNew(path); });
    if (fd < 0) return kDirectoryCreateFailed;
    tEntry& e = entries_[count_];
    e = tEntry{};
    e.path = path;
    e.fileId = fileId;
    e.fd = fd;
    e.openCount = 1;
    e.type = GetFileTypeFromName(unitName);
    // The type from the name wins; the caller's serves only when the name gives 0.
    if (e.type == 0) e.type = attributes.fileType;
    *handle = count_++;
    fileHandleCount = count_;
    RefreshFreeBytes();
    return kDeviceDone;
}

// Ends one use of a file open for writing. The descriptor closes with the last use, so a file
// opened twice needs two calls. The use is given up even when the result is false.
bool tDirectoryDevice::SetFileLength(u16 handle, u32 length) {
    if (handle >= count_) return false;
    tEntry& e = entries_[handle];
    if (e.fd < 0) return false;
    // Has to come before the cut: gathered bytes written afterwards could lengthen the file again.
    FlushWritesOf(e);
    // A file whose writes did not all reach the host keeps what did, and says so.
    bool failed = e.writeFailed;
    if (failed && length > e.goodEnd) length = e.goodEnd;
    // The last unit was padded with zeros: the file ends where the writer said.
    bool cut = OffCpu([&] { return HostFileSetLength(e.fd, length); });
    if (cut) e.size = length;
    bool ok = cut && !failed;
    if (e.openCount > 0) --e.openCount;
    if (e.openCount == 0) {
        DeviceFileClose(e.fd);
        e.fd = -1;
    }
    if (readerHandle_ == handle) CloseReader();
    RefreshFreeBytes();
    return ok;
}

bool tDirectoryDevice::ReopenForWrite(u16 handle) {
    if (handle >= count_ || !mounted_ || !present) return false;
    tEntry& e = entries_[handle];
    if (e.path.empty()) return false;
    // Already open for writing: one more use is counted, and an earlier write failure stays on
    // record.
    if (e.fd >= 0) {
        ++e.openCount;
        return true;
    }
    // ReadBlock prefers the writing descriptor, so the reader would only stay open unused.
    if (readerHandle_ == handle) CloseReader();
    if (windowHandle_ == handle) windowHandle_ = 0xFFFF;
    const i32 fd = OffCpu([&] { return DeviceFileOpen(e.path.c_str(), tDeviceFileMode::kReadWrite); });
    if (fd < 0) return false;
    e.fd = fd;
    e.openCount = 1;
    e.writeFailed = false;
    // A new descriptor starts with no failure, and everything the file held so far counts as good.
    e.goodEnd = e.size;
    return true;
}

bool tDirectoryDevice::FileIdEquals(u16 handle, u32 fileId) {
    return handle < count_ && entries_[handle].fileId == fileId;
}

void tDirectoryDevice::SetFileId(u16 handle, u32 fileId) {
    if (handle < count_) entries_[handle].fileId = fileId;
}

u32 tDirectoryDevice::GetFileId(u16 handle) { return handle < count_ ? entries_[handle].fileId : 0xFFFFFFFF; }

const u8* tDirectoryDevice::ReadBlock(u16 handle, u32 position) {
    if (handle >= count_) return nullptr;
    tEntry& e = entries_[handle];
    if (e.path.empty()) return nullptr;
    i32 fd = e.fd;
    if (fd < 0) {
        // The single reader moves to this file, which closes the one read before. Reading two
        // files in turn therefore reopens them each time.
        if (readerHandle_ != handle) {
            CloseReader();
            readerFd_ = OffCpu([&] { return DeviceFileOpen(e.path.c_str(), tDeviceFileMode::kRead); });
            if (readerFd_ < 0) {
                readerFd_ = -1;
                e.path.clear(); // gone from the host: the entry stays, but reads nothing
                return nullptr;
            }
            readerHandle_ = handle;
        }
        fd = readerFd_;
    }
    // Written so that a position far past the window cannot wrap around into it.
    if (windowHandle_ == handle && position >= windowStart_ && position - windowStart_ < windowLength_ &&
        windowLength_ - (position - windowStart_) >= kDirectoryBlockBytes)
        return window_ + (position - windowStart_);
    // Voided before the refill, since a failed read may leave the buffer half overwritten.
    windowHandle_ = 0xFFFF;
    // A failed flush stops the read only when this entry is the one marked.
    if (!FlushWritesOf(e) && e.writeFailed) return nullptr;
    if (!OffCpu([&] { return DeviceFileReadAt(fd, position, window_, kDirectoryReadWindow); })) return nullptr;
    windowHandle_ = handle;
    // The window starts at the position asked for, without alignment. Blocks read in rising order
    // come from it until less than a whole block remains.
    windowStart_ = position;
    windowLength_ = kDirectoryReadWindow;
    return window_;
}

// The rest of the read window from the block on.
const u8* tDirectoryDevice::ReadBlockRun(u16 handle, u32 position, u32* bytes) {
    // After a successful ReadBlock the position lies inside the window, so the subtraction cannot
    // wrap. With a window of 65536 bytes from 8192 on, position 12288 gives 61440.
    const u8* block = ReadBlock(handle, position);
    *bytes = block ? windowLength_ - (position - windowStart_) : 0;
    return block;
}

bool tDirectoryDevice::WriteBlock(u16 handle, u32 position, const u8* data) {
    return WriteBlocks(handle, position, data, 1);
}

// A run of blocks is one host write: a unit of the stream costs one call, not sixteen.
bool tDirectoryDevice::WriteBlocks(u16 handle, u32 position, const u8* data, u32 count) {
    if (handle >= count_ || entries_[handle].fd < 0) return false;
    tEntry& e = entries_[handle];
    u64 bytes = u64(count) * kDirectoryBlockBytes;
    // Positions and sizes are u32, so a run ending beyond that range is refused before anything
    // changes.
    if (u64(position) + bytes > 0xFFFFFFFFu) return false;
    if (e.writeFailed) return false;
    if (windowHandle_ == handle) windowHandle_ = 0xFFFF; // the window no longer matches the file
    if (!gather_.Append(e.fd, position, data, u32(bytes))) {
        // When gather_ does not take the run, what it holds is flushed and the run offered again;
        // if refused once more, it goes straight to the host. A flush failure that belongs to
        // another file does not stop this write.
        if (!FlushWrites() && e.writeFailed) return false;
        if (!gather_.Append(e.fd, position, data, u32(bytes)) &&
            !OffCpu([&] { return DeviceFileWriteAt(e.fd, position, data, u32(bytes)); }))
            return false;
    }
    // The size grows once the bytes are accepted, perhaps before they reach the host. A write
    // inside the file leaves it alone.
    if (position + bytes > e.size) e.size = u32(position + bytes);
    return true;
}

tDevice* MakeDirectoryDevice(u16 instance, u16 deviceNumber) {
    std::string argument;
    bool drive = false;
    tDirectoryDevice::tMode mode = tDirectoryDevice::tMode::kByInstance;
    if (GetSlotArgument(deviceNumber, &argument, &drive) && !argument.empty()) {
        char* end = nullptr;
        unsigned long n = std::strtoul(argument.c_str(), &end, 10);
        // folder:3 gives instance 3 in folder mode, while folder:12 and folder:x keep the given
        // instance and the choice by instance.
        if (end && *end == 0 && n < 10) {
            instance = u16(n);
            mode = tDirectoryDevice::tMode::kFolder;
        }
    }
    // The drive word overrides the mode a number has set, but the number still replaces the
    // instance.
    if (drive) mode = tDirectoryDevice::tMode::kDrive;
    return new tDirectoryDevice(instance, deviceNumber, mode);
}

