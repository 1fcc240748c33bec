// tRegistryDevice (device type 5): the host files named in a list file ("list:PATH"),
// one path a line, shown read-only as a card.
//
// The media identity folds the identities of the file systems that hold the listed files
// (each mount point once, 256 at most); a listed file that can no longer be read bumps it,
// so the next presence check sees a change and lists the files again.
#pragma once

#include "storage/flash/device.h"

#include <string>
#include <vector>

inline constexpr u32 kRegistryMaxFiles = 10000;
inline constexpr u32 kRegistryMaxRoots = 256;
inline constexpr u32 kRegistryLongestLine = 259;
inline constexpr u32 kRegistryBlockBytes = 8192;

class tRegistryDevice : public tDevice {
public:
    tRegistryDevice(u16 instance, u16 deviceNumber, const std::string& listPath);
    ~tRegistryDevice() override;

    void Mount() override;
    bool IsCached() override { return false; }
    bool IsValidFile(u16 handle) override { return handle < entries_.size(); }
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
    bool OpenHandle(u16 handle) override;
    void CloseHandle(u16 handle) override;
    bool FileIdEquals(u16 handle, u32 fileId) override;
    void SetFileId(u16 handle, u32 fileId) override;
    u32 GetFileId(u16 handle) override;
    const u8* ReadBlock(u16 handle, u32 position) override;
    bool WriteBlock(u16, u32, const u8*) override { return false; }
    bool IsPresent() override { return true; }
    u32 DetectMedia() override;

    const std::vector<std::string>& Roots() const { return roots_; }

private:
    struct tEntry {
        std::string path;
        i32 type = 0;
        u32 fileId = 0;
        u16 openCount = 0;
        i32 fd = -1;
    };
    void CloseAll();

    std::string listPath_;
    std::vector<tEntry> entries_;
    std::vector<std::string> roots_;
    u32 lastIdentity_ = 0xFFFFFFFF;
    u8* block_ = nullptr; // kRegistryBlockBytes, host heap
};

tDevice* MakeRegistryDevice(u16 instance, u16 deviceNumber);
