// tDevice: the abstract base of every storage device the Flash server holds in a slot.
//
// A device presents a flat list of files addressed by 16-bit file handles (0 to the
// file-handle count - 1) and a block interface for their contents. The virtual
// operations below are in the order of the device interface; the ones without a body
// here are implemented by every kind. They assume the caller holds the file-system
// lock; streams call only the locked wrappers and ReadData / WriteData, which take it.
//
// Device types (the factory's numbers): 0 demo, 1 internal flash, 2 card image, 3 MMC
// card, 4 host folder, 5 list device, 6 single host file, 7 ATA card.
#pragma once

#include "kernel/heap_object.h"
#include "kernel/types.h"
#include "lib/text/string.h"

enum : u32 {
    kDeviceTypeDemo = 0,
    kDeviceTypeInternal = 1,
    kDeviceTypeCardImage = 2,
    kDeviceTypeMmc = 3,
    kDeviceTypeFolder = 4,
    kDeviceTypeList = 5,
    kDeviceTypeSingleFile = 6,
    kDeviceTypeAta = 7,
};

inline constexpr u32 kNoMedia = 0xFFFFFFFF;
inline constexpr u16 kNoFileHandle = 0xFFFF;

// Results of device operations that refuse.
enum : i32 {
    kDeviceDone = 0,
    kDeviceRefused = 7,
};

// The attributes a file is created with, handed through unchanged from the request:
// the length the writer means to write (the internal flash writes a file only when
// exactly that much arrived), the wanted file type and a word of flags.
struct tCreateAttributes {
    u32 expectedLength = 0;
    u16 fileType = 0;
    u32 flags = 0;
    i32 date = 0; // seconds from 2000-01-01 00:00:00; 0 when the writer gives none
};

// The extra part of a device-info record that a device fills for itself.
struct tDeviceDetails {
    i32 a = 0;
    tString text;
    i16 b = 0;
    i16 c = 0;
    i32 d = 0;
    i16 e = 0;
    i16 f = 0;
};

class tDevice : public tHeapObject {
public:
    tDevice(u16 instance, u16 deviceNumber);

    // 0..40, in interface order.
    virtual void Mount() = 0;
    virtual ~tDevice();
    virtual bool IsCached() = 0;
    virtual void Flush() {}
    virtual void OnDetach() {}
    virtual bool IsValidFile(u16 handle) = 0;
    virtual bool FindFile(const tString& name, u16* handle);
    virtual bool IsReady() { return true; }
    virtual i32 CheckName(const tString&) { return 0; }
    virtual i32 GetFileSize(u16 handle) = 0;
    virtual u16 GetFileAttr(u16 handle) = 0;
    virtual i32 GetFileType(u16 handle) = 0;
    virtual const tString& GetFileName(u16 handle, tString& out) = 0;
    virtual i32 GetFileDate(u16 handle) = 0;
    virtual const tString& GetDeviceName(tString& out) = 0;
    virtual i32 Format(const tString& volumeName) = 0;
    virtual i32 FormatBrenmoor(const tString&) { return 4; }
    virtual i32 RenameDevice(const tString& name) = 0;
    virtual i32 DeleteFile(u16 handle) = 0;
    virtual i32 RenameFile(u16 handle, const tString& name) = 0;
    virtual i32 CreateFile(u32 fileId, const tString& name, const tCreateAttributes& attributes,
                           u16* handle) = 0;
    virtual bool AllocateNextUnit(u16 handle) = 0;
    virtual u32 GetWriteUnit() = 0;
    virtual bool OpenHandle(u16) { return true; }
    virtual void CloseHandle(u16) {}
    virtual bool ReopenForWrite(u16) { return true; }
    // Sets the length of a file that was written. False when the device could not record
    // it (a failed table or image write).
    virtual bool SetFileLength(u16, u32) { return true; }
    virtual void Reserved27(u32) {}
    virtual bool FileIdEquals(u16 handle, u32 fileId) = 0;
    virtual void SetFileId(u16 handle, u32 fileId) = 0;
    virtual u32 GetFileId(u16 handle) = 0;
    virtual i32 GetInternalInfo(u32) { return 0; }
    // One device block (GetBlockSize bytes) of a file at a byte position (a multiple of
    // the block size): a pointer valid until the next device call, or null on failure.
    virtual const u8* ReadBlock(u16 handle, u32 position) = 0;
    // One or more consecutive blocks from a block position, with their byte count: a
    // device that has more than one block at hand (a host file read a window at a time)
    // hands them all over at once. The base gives ReadBlock's one block.
    virtual const u8* ReadBlockRun(u16 handle, u32 position, u32* bytes);
    // Writes one device block; false when it did not reach the medium.
    virtual bool WriteBlock(u16 handle, u32 position, const u8* data) = 0;
    // Writes count whole device blocks from a byte position; false when one did not reach
    // the medium. The base writes them one by one; a device whose medium takes a run in
    // one call (a host file) overrides it.
    virtual bool WriteBlocks(u16 handle, u32 position, const u8* data, u32 count);
    // Writes the last block of a write when it is not whole: length bytes (less than a
    // block). The base pads them with zeros to a whole block; a device whose files grow
    // by exactly the bytes written (a FAT volume) writes only those.
    virtual bool WritePartialBlock(u16 handle, u32 position, const u8* data, u32 length);
    virtual void OnMediaChanged() {}
    virtual bool IsPresent() = 0;
    virtual u32 DetectMedia() = 0;
    virtual void GetDeviceDetails(tDeviceDetails& details);
    virtual bool GetPartInfo(tDeviceDetails&) { return false; }
    virtual void GetStatus(u32* status) { *status = 1; }
    virtual i16 GetBlockSize() { return i16(blockSize); }
    // The host folder this device's file names start with; empty when it names its files
    // plainly (every kind but the host folder).
    virtual void GetRootFolder(tString& out) { out.Clear(); }
    // False for a device that refuses every rename and delete of its files (its DeleteFile
    // and RenameFile always answer 3), so that windows offer neither.
    virtual bool ChangesFiles() { return true; }

    // Locked wrappers: each takes the file-system lock around its operation.
    i32 LockedGetFileSize(u16 handle);
    bool LockedAllocateNextUnit(u16 handle);
    u32 LockedGetWriteUnit();
    bool LockedOpenHandle(u16 handle);
    void LockedCloseHandle(u16 handle);
    bool LockedReopenForWrite(u16 handle);
    bool LockedSetFileLength(u16 handle, u32 length);
    bool LockedFileIdEquals(u16 handle, u32 fileId);
    u32 LockedGetFileId(u16 handle);

    // Writes length bytes at a byte position (a multiple of the block size), one device
    // block at a time, after dropping the cached blocks the range covers. A last block
    // that is not whole goes through WritePartialBlock. False when a block did not reach
    // the medium.
    bool WriteData(u16 handle, u32 position, const u8* data, u32 length);

    // Reads the block that holds a byte position. The unit is 512 with the cache, else
    // the device block size; offset = position mod unit. Into *out (a counted block the
    // caller releases with lib::ReleaseCountedBlock) goes: with a prefix, the prefix and
    // the block from the offset on; with the cache and offsetOut given, the whole block
    // (and *offsetOut = offset); else the block from the offset on. False (out null,
    // length 0) when the device could not read it or no memory was left.
    bool ReadData(u16 handle, u32 position, const u8* prefix, i32 prefixLength, u8** out,
                  i32* length, bool useCache, i32* offsetOut = nullptr);

    // Fields the Flash server and the streams read.
    u16 fileHandleCount = 0;
    u64 freeBytes = 0;
    u16 instance = 0;
    u32 blockCount = 0;
    u16 blockSize = 0;
    u16 deviceNumber = 0; // the Flash slot; also the block cache's device id
    u8 chartFlag = 0;
    u8 present = 0;
    u8 status = 0;
    u8 errorLatch = 0;
    tString name;
    u32 deviceType = 0;
};

// The deleter for counted device references.
void DeleteDevice(void* p);
