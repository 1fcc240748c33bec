// tFileDevice (device type 6): one host file shown as a card with one file, named by the
// slot ("file:PATH"). Writing it (re)writes that host file in place; its length is cut to
// the written length at the end. Its units are gathered and handed to the host in large
// pieces (host/files/write_behind.h), all of them before the file is read, cut or closed.
#pragma once

#include "host/files/write_behind.h"
#include "storage/flash/device.h"

#include <string>

inline constexpr u32 kFileDeviceBlockBytes = 8192;

class tFileDevice : public tDevice {
public:
    tFileDevice(u16 instance, u16 deviceNumber, const std::string& path);
    ~tFileDevice() override;

    void Mount() override;
    bool IsCached() override { return false; }
    void Flush() override;
    bool IsValidFile(u16 handle) override { return handle == 0 && fileHandleCount == 1; }
    i32 GetFileSize(u16 handle) override;
    u16 GetFileAttr(u16) override { return 0; }
    i32 GetFileType(u16 handle) override { return handle == 0 ? fileType_ : 0; }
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
    u32 GetWriteUnit() override { return kFileDeviceBlockBytes; }
    bool OpenHandle(u16 handle) override { return handle == 0 && fd_ >= 0; }
    // Writing again after a failed write starts afresh.
    bool ReopenForWrite(u16 handle) override;
    void CloseHandle(u16 handle) override;
    bool SetFileLength(u16 handle, u32 length) override;
    bool FileIdEquals(u16 handle, u32 fileId) override { return handle == 0 && fileId_ == fileId; }
    void SetFileId(u16 handle, u32 fileId) override;
    u32 GetFileId(u16 handle) override { return handle == 0 ? fileId_ : 0xFFFFFFFF; }
    const u8* ReadBlock(u16 handle, u32 position) override;
    bool WriteBlock(u16 handle, u32 position, const u8* data) override;
    bool WriteBlocks(u16 handle, u32 position, const u8* data, u32 count) override;
    bool IsPresent() override { return true; }
    u32 DetectMedia() override { return 1; }

private:
    void OpenFile();
    void CloseFile();
    // Hands the gathered run to the host; false (and the file marked) when it failed.
    bool FlushWrites();

    std::string path_;
    i32 fd_ = -1;
    u32 fileId_ = 0xFFFFFFFF;
    i32 fileType_ = 0;
    u8* block_ = nullptr; // kFileDeviceBlockBytes, host heap
    tWriteBehind gather_;
    bool writeFailed_ = false; // a gathered run did not reach the host
    u32 goodEnd_ = 0;          // what reached it before that
};

tDevice* MakeFileDevice(u16 instance, u16 deviceNumber);
