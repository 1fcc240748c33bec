/*
 * Serves a fixed set of read-only files out of one map file on the host. Mount opens the map,
 * reads its header and fills the file list; the size, type, name and id calls then answer from
 * that list. ReadBlock turns a file position into a map offset and serves it from a read-ahead
 * window, mounting first if that has not happened yet. Names and types come from a built-in table
 * looked up by type code, as the map stores only the codes.
 */
#include "storage/flash/demo_device.h"

#include "host/files/device_io.h"
#include "host/startup/executable_name.h"
#include "host/files/host_path.h"
#include "kernel/trace.h"
#include "storage/flash/host_call.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct tDemoName {
    u16 code;
    const char* name;
    i32 type;
};

// A type code missing from this table still gives a listed file, with the name "Unknown" and type
// 0.
constexpr tDemoName kDemoNames[] = {
    {5, "Background Map.bt5", 1},
    {10, "Chart Layer 1.bt5", 41},
    {15, "Chart Layer 2.bt5", 41},
    {20, "Chart Layer 3.bt5", 41},
    {1000, "Demo Chart Map.001", 12},
    {1500, "Demo Chart Map1.nv2", 12},
    {1501, "Demo Chart Map2.nv2", 12},
    {1502, "BackgroundChart.nv2", 12},
    {2000, "Demo Sonar Chart.blg", 15},
    {2050, "Demo Plumbeam Chart.blg", 47},
    {3000, "Ice Demo Sonar Chart.blg", 38},
    {4000, "Demo Radar Log.brl", 39},
    {5000, "demo overlay.bdx", 40},
};

u16 GetU16(const u8* p) { return u16(p[0] | p[1] << 8); }
u32 GetU32(const u8* p) { return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24; }

} // namespace

const char* DemoMapFileName(u32 mapSize) {
    switch (mapSize) {
    case 0x800000: return "BackGroundMap8.sp0";
    case 0x1000000: return "BackGroundMap16.sp0";
    case 0x1800000: return "IceBackGroundMap.sp0";
    case 0x6000000: return "BackGroundMap16BB.sp0";
    case 0xDC00000: return "BackGroundMap220.sp0";
    case 0x1C000000: return "BackGroundMap512.sp0";
    default: return "BackGroundMap16.sp0";
    }
}

const char* DemoFileName(u16 typeCode) {
    for (const tDemoName& n : kDemoNames)
        if (n.code == typeCode) return n.name;
    return "Unknown";
}

i32 DemoFileType(u16 typeCode) {
    for (const tDemoName& n : kDemoNames)
        if (n.code == typeCode) return n.type;
    return 0;
}

tSimpleDevice::tSimpleDevice(u16 instance, u16 deviceNumber) : tDevice(instance, deviceNumber) {
    deviceType = kDeviceTypeDemo;
    blockSize = kDemoBlockBytes;
    blockCount = kDemoMapSize / kDemoBlockBytes; // read-only: no free bytes, all used
    SetFileCount(1);
}

tSimpleDevice::~tSimpleDevice() { DeviceFileClose(mapFd_); }

void tSimpleDevice::SetFileCount(u16 n) {
    fileCount_ = n;
    fileHandleCount = n;
}

void tSimpleDevice::Mount() {
    // Also resets the file ids to 0xFFFFFFFF, so ids set before a remount are lost.
    for (tDemoFile& f : files_) f = tDemoFile{};
    mounting_ = true;
    present = 0;
    DeviceFileClose(mapFd_);
    mapFd_ = -1;
    mapPath_[0] = 0;
    // Empties the read-ahead window, or ReadBlock could still serve blocks of the map just closed.
    readAheadLength_ = 0;

    const char* name = DemoMapFileName(kDemoMapSize);
    std::string folder = GetExeFolder();
    const std::string candidates[] = {
        folder + "/" + name,
        folder + "/../" + name,
        folder + "/../../../Maps/Brenmoor/sp0/" + name,
    };
    for (const std::string& candidate : candidates) {
        std::string path = HostPathFromUnitPath(candidate.c_str());
        i32 fd = OffCpu([&] { return DeviceFileOpen(path.c_str(), tDeviceFileMode::kRead); });
        // The first candidate that opens is kept, even if its header turns out to be unusable; the
        // later ones are then not tried.
        if (fd >= 0) {
            mapFd_ = fd;
            std::snprintf(mapPath_, sizeof mapPath_, "%s", path.c_str());
            break;
        }
    }

    // The nominal content when no usable map is found: one file of the map size.
    SetFileCount(1);
    // This entry stays listed when the header can't be read or its marker is unknown, but present
    // then remains 0.
    files_[0] = tDemoFile{0, kDemoMapSize, 5, files_[0].fileId};
    bool header = mapFd_ >= 0 &&
                  OffCpu([&] { return DeviceFileReadAt(mapFd_, 0, buffer_, kDemoBlockBytes); });
    if (header && buffer_[0] == 0xA5 && buffer_[1] == 0x5A) {
        u16 count = GetU16(buffer_ + 10);
        // Bounds the writes to files_, and keeps the entries read inside buffer_: ten of them end
        // at byte 14 + 10 * 10 = 114.
        if (count > kDemoMaxFiles) count = kDemoMaxFiles; // the header allows more than fit
        for (u16 i = 0; i < count; ++i) {
            const u8* e = buffer_ + kDemoHeaderFirstEntry + i * kDemoHeaderEntryBytes;
            files_[i] = tDemoFile{GetU32(e), GetU32(e + 4), GetU16(e + 8), 0xFFFFFFFF};
        }
        SetFileCount(count);
        present = 1;
    } else if (header && buffer_[0] == 0xFF && buffer_[1] == 0xFF) {
        SetFileCount(0);
        DbgPrintf("Failed to find map on tSimpleDevice");
        present = 1;
    } else if (header && buffer_[0] == 0x55 && buffer_[1] == 0xAA) {
        u64 size = 0;
        DeviceFileSize(mapFd_, &size);
        // A bare file has no entry table, so its length is the host file's size, cut to the map
        // range that ReadBlock serves.
        files_[0].length = size > kDemoMapSize ? kDemoMapSize : u32(size);
        present = 1;
    }
    if (present) status = 1;
    // Set even when no map was found, so that ReadBlock does not search the folders again on each
    // call.
    mounted_ = true;
    mounting_ = false;
}

i32 tSimpleDevice::GetFileSize(u16 handle) {
    // Clearing the top bit keeps the result from turning negative: a length of 0xFFFFFFFF reads as
    // 0x7FFFFFFF.
    return handle < fileCount_ ? i32(files_[handle].length & 0x7FFFFFFF) : 0;
}

i32 tSimpleDevice::GetFileType(u16 handle) {
    return handle < fileCount_ ? DemoFileType(files_[handle].typeCode) : 0;
}

const tString& tSimpleDevice::GetFileName(u16 handle, tString& out) {
    out = tString(handle < fileCount_ ? DemoFileName(files_[handle].typeCode) : "");
    return out;
}

const tString& tSimpleDevice::GetDeviceName(tString& out) {
    out = tString("ROM");
    return out;
}

bool tSimpleDevice::FileIdEquals(u16 handle, u32 fileId) {
    return handle < fileCount_ && files_[handle].fileId == fileId;
}

void tSimpleDevice::SetFileId(u16 handle, u32 fileId) {
    if (handle < fileCount_) files_[handle].fileId = fileId;
}

// An unknown handle gives the same value as a file whose id was not set yet.
u32 tSimpleDevice::GetFileId(u16 handle) { return handle < fileCount_ ? files_[handle].fileId : 0xFFFFFFFF; }

const u8* tSimpleDevice::ReadBlock(u16 handle, u32 position) {
    if (!mounted_ && !mounting_) Mount();
    if (mapFd_ < 0 || handle >= fileCount_) return nullptr;
    // Added in 64 bits, so a large start plus position can't wrap back to a low map offset.
    u64 at = u64(files_[handle].start) + position;
    if (at >= kDemoMapSize) { // outside the map range: a zero block
        std::memset(buffer_, 0, sizeof buffer_);
        return buffer_;
    }
    // The whole block must lie inside the window. After a refill at 0 the window holds 65536
    // bytes, so blocks 0 to 31 need no further host read and the block at 65536 refills it.
    if (at < readAheadStart_ || at + kDemoBlockBytes > readAheadStart_ + readAheadLength_) {
        u32 length = kReadAheadBytes;
        // Near the end of the map the window shrinks to the whole blocks left: 5000 bytes before
        // the end it becomes 4096.
        if (at + length > kDemoMapSize) length = u32(kDemoMapSize - at) / kDemoBlockBytes * kDemoBlockBytes;
        // With less than one block left the division above gives 0, so one block is still
        // requested.
        if (length < kDemoBlockBytes) length = kDemoBlockBytes;
        // A failed read may leave readAhead_ partly overwritten; a zero length makes the next call
        // read again instead of using it.
        readAheadLength_ = 0;
        if (!OffCpu([&] { return DeviceFileReadAt(mapFd_, at, readAhead_, length); })) return nullptr;
        readAheadStart_ = at;
        readAheadLength_ = length;
    }
    // Points into the device's own window, so the data holds only until a later call refills it.
    return readAhead_ + (at - readAheadStart_);
}

tDevice* MakeDemoDevice(u16 instance, u16 deviceNumber) { return new tSimpleDevice(instance, deviceNumber); }
