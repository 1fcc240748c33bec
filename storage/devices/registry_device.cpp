/*
 * Presents the host files named in a list file as a read-only device, with a file handle being an
 * index into entries_. Mount rebuilds entries_ and roots_ from the list, so handles from before a
 * Mount mean nothing after it. OpenHandle must succeed before ReadBlock delivers data, and openers
 * of the same handle share one descriptor through a count. DetectMedia and ReadBlock work together
 * through lastIdentity_, by which a failed read later shows up as a changed medium.
 */
#include "storage/devices/registry_device.h"

#include "host/files/device_io.h"
#include "host/files/drives.h"
#include "host/files/drives_files.h"
#include "storage/devices/slot_argument.h"
#include "storage/flash/file_type.h"
#include "storage/flash/host_call.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace {

// Longer lines are not kept whole: they can name no file, and a list file that is not
// text (one line of gigabytes) must not be held in memory.
constexpr size_t kListLineLimit = 4096;

// The next line of a list file, without its end; false at the end of the file. A line
// longer than the limit comes back cut, with tooLong set.
bool ReadListLine(std::streambuf& in, std::string* line, bool* tooLong) {
    line->clear();
    *tooLong = false;
    for (;;) {
        // The int keeps a 0xFF byte apart from the end-of-file value; as a char the two could look
        // the same.
        int c = in.sbumpc();
        // A last line without '\n' still counts: "a\nb" gives "a", then "b", then false.
        if (c == std::char_traits<char>::eof()) return !line->empty() || *tooLong;
        if (c == '\n') return true;
        if (line->size() < kListLineLimit) line->push_back(char(c));
        else *tooLong = true;
    }
}

} // namespace

tRegistryDevice::tRegistryDevice(u16 instance, u16 deviceNumber, const std::string& listPath)
    : tDevice(instance, deviceNumber), listPath_(listPath) {
    deviceType = kDeviceTypeList;
    blockSize = kRegistryBlockBytes;
    block_ = new u8[kRegistryBlockBytes];
}

tRegistryDevice::~tRegistryDevice() {
    CloseAll();
    delete[] block_;
}

// Leaves the old numbers in fd, so the entries must be dropped right afterwards, as Mount and the
// destructor do; a second call would close the descriptors again.
void tRegistryDevice::CloseAll() {
    for (tEntry& e : entries_)
        if (e.fd >= 0) DeviceFileClose(e.fd);
}

void tRegistryDevice::Mount() {
    CloseAll();
    entries_.clear();
    roots_.clear();
    fileHandleCount = 0;
    if (listPath_.empty()) {
        present = 0;
        return;
    }
    OffCpu([&] {
        u64 bytes = 0;
        if (!HostFileSize(listPath_, &bytes)) return true; // a FIFO would wait for a writer
        std::ifstream in(listPath_, std::ios::binary);
        if (!in) return true;
        std::string line;
        bool tooLong = false;
        // The count is tested first, so at 10000 entries no further line is read; every index
        // therefore fits a u16 handle.
        while (entries_.size() < kRegistryMaxFiles && ReadListLine(*in.rdbuf(), &line, &tooLong)) {
            // A NUL byte ends a path early: such a line names no file.
            if (tooLong || std::memchr(line.data(), 0, line.size())) continue;
            // Only the end is trimmed, so blanks in front stay part of the path. The '\r' goes
            // too, which lets lists with CR LF line ends work.
            while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r' ||
                                     line.back() == '\n' || line.back() == '\v' || line.back() == '\f'))
                line.pop_back();
            if (line.empty() || line.size() > kRegistryLongestLine) continue;
            tEntry e;
            e.path = line;
            e.type = GetFileTypeFromName(line.c_str());
            entries_.push_back(e);
            std::string root;
            if (roots_.size() < kRegistryMaxRoots && MountPointOf(line, &root) &&
                std::find(roots_.begin(), roots_.end(), root) == roots_.end())
                roots_.push_back(root);
        }
        return true;
    });
    fileHandleCount = u16(std::min<size_t>(entries_.size(), 0xFFFF));
    // A list that is missing or unreadable still gives a present device, just one with no files;
    // only an empty list path makes it absent.
    present = 1;
    status = 1;
}

u32 tRegistryDevice::DetectMedia() {
    u32 fold = OffCpu([&] {
        u32 x = 0;
        for (const std::string& root : roots_) {
            u32 id = GetDriveIdentity(root);
            if (id != kNoDrive) x ^= id;
        }
        return x;
    });
    // 0xFFFFFFFF means no check has been made yet, so the first fold is taken as the reference and
    // not as a change.
    if (lastIdentity_ == 0xFFFFFFFF) {
        lastIdentity_ = fold;
        return fold;
    }
    if (fold != lastIdentity_) {
        lastIdentity_ = fold;
        // After a failed read the fold itself may be unchanged, so the plus one makes the answer
        // differ once. With fold 0x10, ReadBlock moves lastIdentity_ to 0x11; the next call
        // returns 0x11 and stores 0x10, and the one after returns 0x10 again.
        return fold + 1;
    }
    return fold;
}

i32 tRegistryDevice::GetFileSize(u16 handle) {
    u64 size = 0;
    if (handle >= entries_.size() || !OffCpu([&] { return HostFileSize(entries_[handle].path, &size); }))
        return 0;
    // Sizes from 2 GiB up are reported as 0x7FFFFFFF, the largest i32. A result of 0 can mean an
    // empty file, a bad handle or a failed lookup.
    return i32(size > 0x7FFFFFFF ? 0x7FFFFFFF : size);
}

i32 tRegistryDevice::GetFileType(u16 handle) { return handle < entries_.size() ? entries_[handle].type : 0; }

const tString& tRegistryDevice::GetFileName(u16 handle, tString& out) {
    out = tString(handle < entries_.size() ? entries_[handle].path.c_str() : "");
    return out;
}

const tString& tRegistryDevice::GetDeviceName(tString& out) {
    out = tString("Registry Device");
    return out;
}

bool tRegistryDevice::OpenHandle(u16 handle) {
    if (handle >= entries_.size()) return false;
    tEntry& e = entries_[handle];
    if (e.openCount == 0) {
        i32 fd = OffCpu([&] { return DeviceFileOpen(e.path.c_str(), tDeviceFileMode::kRead); });
        // openCount is still 0 here, so a later call tries the open again.
        if (fd < 0) return false;
        e.fd = fd;
    }
    ++e.openCount;
    return true;
}

void tRegistryDevice::CloseHandle(u16 handle) {
    if (handle >= entries_.size()) return;
    tEntry& e = entries_[handle];
    if (e.openCount == 0) return;
    if (--e.openCount == 0) {
        DeviceFileClose(e.fd);
        e.fd = -1;
    }
}

bool tRegistryDevice::FileIdEquals(u16 handle, u32 fileId) {
    return handle < entries_.size() && entries_[handle].fileId == fileId;
}

void tRegistryDevice::SetFileId(u16 handle, u32 fileId) {
    if (handle < entries_.size()) entries_[handle].fileId = fileId;
}

u32 tRegistryDevice::GetFileId(u16 handle) {
    return handle < entries_.size() ? entries_[handle].fileId : 0xFFFFFFFF;
}

// The result points into block_, which all handles share: it holds only until the next ReadBlock
// on this device. Null means a bad or unopened handle, or a failed read.
const u8* tRegistryDevice::ReadBlock(u16 handle, u32 position) {
    if (handle >= entries_.size() || entries_[handle].fd < 0) return nullptr;
    tEntry& e = entries_[handle];
    u64 size = 0;
    // A file that vanished or shrank under an open stream is a changed medium.
    bool ok = OffCpu([&] {
        return HostFileSize(e.path, &size) && DeviceFileReadAt(e.fd, position, block_, kRegistryBlockBytes);
    });
    if (!ok) {
        ++lastIdentity_;
        return nullptr;
    }
    return block_;
}

tDevice* MakeRegistryDevice(u16 instance, u16 deviceNumber) {
    std::string path;
    // When the slot has no argument, path stays empty and Mount marks the device absent. The
    // caller owns the new object.
    GetSlotArgument(deviceNumber, &path);
    return new tRegistryDevice(instance, deviceNumber, path);
}
