// tInternalDevice: the unit's internal flash (type 1): six fixed files at fixed places of
// one host image ("<exe>.al0" for instance 0), writable only after the unlock key.
//
// A file is written whole: CreateFile takes a table row and a buffer of the row's size,
// the blocks collect in the buffer, and SetFileLength writes the buffer to the row's
// place in the image (made durable) when exactly the expected length arrived.
#pragma once

#include "storage/flash/device.h"

inline constexpr u32 kInternalUnlockKey = 0x5C17E2A9;
inline constexpr u32 kInternalWriteUnit = 4096;
inline constexpr u32 kInternalBlockBytes = 512;
inline constexpr int kInternalFiles = 6;

struct tInternalFileRow {
    const char* name;
    u32 start;
    u32 size;
    i32 type;
};

// The table, in order; the start of row 5 ("Background Map.at5") may be moved.
const tInternalFileRow& InternalFileRow(int index);
void SetInternalBackgroundMapStart(u32 start);

class tInternalDevice : public tDevice {
public:
    tInternalDevice(u16 instance, u16 deviceNumber);
    ~tInternalDevice() override;

    void Mount() override;
    bool IsCached() override { return false; }
    bool IsValidFile(u16 handle) override { return handle < kInternalFiles; }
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
    bool AllocateNextUnit(u16 handle) override;
    u32 GetWriteUnit() override { return kInternalWriteUnit; }
    bool SetFileLength(u16 handle, u32 length) override;
    bool FileIdEquals(u16 handle, u32 fileId) override;
    void SetFileId(u16 handle, u32 fileId) override;
    u32 GetFileId(u16 handle) override;
    i32 GetInternalInfo(u32 key) override;
    const u8* ReadBlock(u16 handle, u32 position) override;
    bool WriteBlock(u16 handle, u32 position, const u8* data) override;
    void Flush() override;
    bool IsPresent() override { return true; }
    u32 DetectMedia() override { return 0; }

    bool IsWriteLocked() const { return writeLocked_; }
    const char* ImagePath() const { return imagePath_; }

private:
    struct tWriting {
        u8* buffer = nullptr; // counted, the row's size; null while not being written
        u32 position = 0;
        u32 expectedLength = 0;
        u32 fileId = 0xFFFFFFFF;
    };
    void DropBuffer(tWriting& w);

    tWriting files_[kInternalFiles];
    bool writeLocked_ = true;
    i32 imageFd_ = -1;
    char imagePath_[1024] = {};
    u8 block_[kInternalBlockBytes] = {};
};

tDevice* MakeInternalDevice(u16 instance, u16 deviceNumber);
