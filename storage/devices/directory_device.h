// tDirectoryDevice (device type 4): the files of a host folder shown as a card.
//
// Instance 0 shows "Maps0" beside the executable and is always there. Further instances
// look for a removable host drive (host/files/drives.h) and show it while it stays mounted;
// without one they show nothing. Files are the folder's regular files, sorted by name,
// then those of its "ChartLib/Charts" subfolder (found in any letter case), 1024 at most.
// New files are made only under a plain name (or in the chart subfolder), never over an
// existing file, and are cut to the written length when they are closed.
//
// The units of a file being written are gathered and handed to the host in large pieces
// (host/files/write_behind.h); everything reaches the host before the file is read, cut or
// closed, and Flush (power-off) also makes the folder's file system durable.
#pragma once

#include "host/files/write_behind.h"
#include "storage/flash/device.h"

#include <string>

inline constexpr u16 kDirectoryMaxFiles = 1024;
inline constexpr u32 kDirectoryWriteUnit = 8192;
inline constexpr u16 kDirectoryBlockBytes = 512;
inline constexpr u32 kDirectoryReadWindow = 64 * 1024;

// CreateFile results of this kind.
enum : i32 {
    kDirectoryCreateFull = 2,
    kDirectoryCreateFailed = 3,
    kDirectoryNotMounted = 4,
    kDirectoryNotWritable = 5,
};

class tDirectoryDevice : public tDevice {
public:
    // What a device shows: by default instance 0 the folder and further instances a
    // drive; a slot may ask for either.
    enum class tMode : u8 { kByInstance, kFolder, kDrive };
    tDirectoryDevice(u16 instance, u16 deviceNumber, tMode mode = tMode::kByInstance);
    ~tDirectoryDevice() override;

    void Mount() override;
    bool IsCached() override { return false; }
    void Flush() override;
    bool IsValidFile(u16 handle) override { return handle < count_; }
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
    i32 CreateFile(u32 fileId, const tString& name, const tCreateAttributes& attributes,
                   u16* handle) override;
    bool AllocateNextUnit(u16) override { return true; }
    u32 GetWriteUnit() override { return kDirectoryWriteUnit; }
    bool SetFileLength(u16 handle, u32 length) override;
    // Opens a closed file for writing again (appending after a commit).
    bool ReopenForWrite(u16 handle) override;
    bool FileIdEquals(u16 handle, u32 fileId) override;
    void SetFileId(u16 handle, u32 fileId) override;
    u32 GetFileId(u16 handle) override;
    const u8* ReadBlock(u16 handle, u32 position) override;
    const u8* ReadBlockRun(u16 handle, u32 position, u32* bytes) override;
    bool WriteBlock(u16 handle, u32 position, const u8* data) override;
    bool WriteBlocks(u16 handle, u32 position, const u8* data, u32 count) override;
    bool IsPresent() override { return DetectMedia() != kNoMedia; }
    u32 DetectMedia() override;
    void GetRootFolder(tString& out) override { out = tString(root_.c_str()); }

    const std::string& Root() const { return root_; }
    char DriveLetter() const { return driveLetter_; }
    bool IsDrive() const { return wantsDrive_; }

private:
    struct tEntry {
        std::string path;
        u32 fileId = 0xFFFFFFFF;
        u32 size = 0;
        i32 type = 0;
        i32 fd = -1; // open for writing
        u16 openCount = 0;
        bool writeFailed = false; // a gathered run did not reach the host
        u32 goodEnd = 0;          // what reached it before that
    };
    void AddFolder(const std::string& folder);
    void RefreshFreeBytes();
    void CloseReader();
    // Hands the gathered run to the host; a failure marks the file it belonged to.
    bool FlushWrites();
    bool FlushWritesOf(const tEntry& e) { return !gather_.Holds(e.fd) || FlushWrites(); }

    tEntry* entries_ = nullptr; // kDirectoryMaxFiles, host heap
    u16 count_ = 0;
    bool wantsDrive_ = false;
    bool mounted_ = false;
    char driveLetter_ = 0;
    std::string driveFolder_;
    std::string root_;
    std::string label_;
    i32 readerFd_ = -1; // the file read last, kept open between blocks
    u16 readerHandle_ = 0xFFFF;
    // Blocks are read from the host a window at a time.
    u8* window_ = nullptr; // kDirectoryReadWindow bytes, host heap
    u32 windowStart_ = 0;
    u32 windowLength_ = 0;
    u16 windowHandle_ = 0xFFFF;
    tWriteBehind gather_;
};

// The module's next drive letter to try ('D' at start); tests put it back.
char DirectoryNextDriveLetter();
void SetDirectoryNextDriveLetter(char letter);

// A plain file name, or one in the "ChartLib\Charts\" subfolder: the host path under the
// root (the subfolder found in any case), else false.
bool DirectoryPathForNewFile(const std::string& root, const char* unitName, std::string* path);

tDevice* MakeDirectoryDevice(u16 instance, u16 deviceNumber);
