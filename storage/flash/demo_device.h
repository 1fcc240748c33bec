// tSimpleDevice: the read-only demo device (type 0, Flash slot 0). Its files (demo
// charts, sonar logs, an overlay) lie packed in one background map file beside the
// executable, found there, in its parent folder or in ../../../Maps/Brenmoor/sp0/.
//
// Map file header (first 2048 bytes, little-endian): bytes 0-1 the marker (A5 5A: a
// map; FF FF: erased; 55 AA: one file), bytes 10-11 the file count, from byte 14 ten
// bytes per file: u32 start offset, u32 length, u16 type code.
#pragma once

#include "storage/flash/device.h"

inline constexpr u32 kDemoMapSize = 0x6000000;
inline constexpr u32 kDemoBlockBytes = 2048;
inline constexpr int kDemoMaxFiles = 10;
inline constexpr u32 kDemoHeaderFirstEntry = 14;
inline constexpr u32 kDemoHeaderEntryBytes = 10;

// The map file name for a configured map size.
const char* DemoMapFileName(u32 mapSize);
// Name and file type number of a demo file type code.
const char* DemoFileName(u16 typeCode);
i32 DemoFileType(u16 typeCode);

class tSimpleDevice : public tDevice {
public:
    tSimpleDevice(u16 instance, u16 deviceNumber);
    ~tSimpleDevice() override;

    void Mount() override;
    bool IsCached() override { return true; }
    bool IsValidFile(u16 handle) override { return handle < fileCount_; }
    i32 GetFileSize(u16 handle) override;
    u16 GetFileAttr(u16) override { return 0; }
    i32 GetFileType(u16 handle) override;
    const tString& GetFileName(u16 handle, tString& out) override;
    i32 GetFileDate(u16) override { return 0; }
    const tString& GetDeviceName(tString& out) override;
    i32 Format(const tString&) override { return 3; }
    i32 RenameDevice(const tString&) override { return 2; }
    i32 DeleteFile(u16) override { return 3; }
    i32 RenameFile(u16, const tString&) override { return 3; }
    bool ChangesFiles() override { return false; }
    i32 CreateFile(u32, const tString&, const tCreateAttributes&, u16* handle) override {
        *handle = kNoFileHandle;
        return kDeviceRefused;
    }
    bool AllocateNextUnit(u16) override { return false; }
    u32 GetWriteUnit() override { return 0; }
    bool FileIdEquals(u16 handle, u32 fileId) override;
    void SetFileId(u16 handle, u32 fileId) override;
    u32 GetFileId(u16 handle) override;
    const u8* ReadBlock(u16 handle, u32 position) override;
    bool WriteBlock(u16, u32, const u8*) override { return false; }
    bool IsPresent() override { return true; }
    u32 DetectMedia() override { return 0; }

    // The host path of the map found by the last mount (empty when none).
    const char* MapPath() const { return mapPath_; }

private:
    struct tDemoFile {
        u32 start = 0;
        u32 length = 0;
        u16 typeCode = 0;
        u32 fileId = 0xFFFFFFFF;
    };
    void SetFileCount(u16 n);

    tDemoFile files_[kDemoMaxFiles];
    u16 fileCount_ = 1;
    bool mounted_ = false;
    bool mounting_ = false;
    i32 mapFd_ = -1;
    char mapPath_[1024] = {};
    u8 buffer_[kDemoBlockBytes] = {};
    // The map is read-only and mostly read in order: blocks come from a window of the
    // map read ahead in one host read.
    static constexpr u32 kReadAheadBytes = 32 * kDemoBlockBytes;
    u64 readAheadStart_ = 0;
    u32 readAheadLength_ = 0;
    u8 readAhead_[kReadAheadBytes] = {};
};

tDevice* MakeDemoDevice(u16 instance, u16 deviceNumber);
