// tInterfaceFlash and tPackageFlash: the Flash package's client objects (package id 7),
// built on the caller's stack.
//
// Queries read the device and file tables directly under the Flash locks; each returns
// 0 on success and a non-zero code on failure, with its out-parameters set to their
// empty values. Everything that changes a device is a request to the Flash task,
// answered by its reply (10100 when no mail came, 10300 for a wrong reply).
#pragma once

#include "kernel/growable_array.h"
#include "kernel/package.h"
#include "lib/serialize/byte_buffer.h"
#include "lib/text/string.h"
#include "storage/flash/device.h"
#include "storage/flash/flash_messages.h"

class tSerialize;

struct tFlashFileInfo {
    u32 fileId = 0xFFFFFFFF;
    i32 size = 0;
    i16 slot = -1;
    u16 attributes = 0;
    i32 fileType = 0;
    tString name;
    i32 date = 0;
    u8 openForWrite = 0;
};

struct tFlashDeviceInfo {
    u32 deviceType = 0xFFFFFFFF;
    u8 present = 0;
    u8 status = 0;
    u64 totalBytes = 0;
    u64 usedBytes = 0;
    u16 blockSize = 0;
    u16 fileHandleCount = 0;
    // 1 when the device refuses every rename and delete of its files.
    u8 filesFixed = 0;
    u8 hasDetails = 0;
    tDeviceDetails details;
};

// One entry of the Flash file table with its index (the one GetFileInfo takes).
struct tFlashFileRow {
    u16 index = 0;
    tFlashFileInfo info;
};

// A byte array of a query: {length; counted bytes}.
struct tFlashByteArray {
    tByteBuffer bytes;
    u32 Length() const { return bytes.Length(); }
};

// Stream forms.
tSerialize& operator<<(tSerialize& s, const tFlashFileInfo& info);
tSerialize& operator>>(tSerialize& s, tFlashFileInfo& info);
tSerialize& operator<<(tSerialize& s, const tFlashDeviceInfo& info);
tSerialize& operator>>(tSerialize& s, tFlashDeviceInfo& info);
// i32 count, then the bytes; a read accepts counts 1..20479 only.
tSerialize& operator<<(tSerialize& s, const tFlashByteArray& a);
tSerialize& operator>>(tSerialize& s, tFlashByteArray& a);

class tInterfaceFlash : public tPackage {
public:
    tInterfaceFlash() : tPackage(kPackageFlash) {}

    i32 GetDeviceCount(u16* count);
    i32 GetDeviceInfo(u16 device, u32* type, u8* present, u8* status, u64* total, u64* used, u16* blockSize,
                      u16* fileHandleCount);
    i32 GetDeviceRecord(u16 device, tFlashDeviceInfo& out);
    i32 GetDeviceType(u16 device, u32* type);
    i32 GetDeviceName(u16 device, tString& out);
    // The folder the device's file names start with (a host folder card names its files
    // by host path); empty for every other kind and on a bad index (result 1).
    i32 GetDeviceRoot(u16 device, tString& out);
    i32 GetFileCount(u16* count);
    i32 GetFileInfo(u16 index, tFlashFileInfo& out);
    i32 GetFileInfoById(u32 fileId, tFlashFileInfo& out);
    // The entries of one device in table order, appended to `out` in one walk of the
    // table. 1 for a device index that names no device; 2 when `out` could not grow (the
    // entries before are kept).
    i32 GetDeviceFiles(u16 device, tGrowableArray<tFlashFileRow>& out);
    // 1 when the file cannot be opened, 4 for a bad range or nothing to read.
    i32 ReadFileBytes(u32 fileId, i32 offset, i32 count, tFlashByteArray& out);

    void SubscribeFilesChanged(u16 code, tMailboxId mailbox);
    void SubscribeNewDevice(u16 code, tMailboxId mailbox);
    void SubscribeDeviceRemoved(u16 code, tMailboxId mailbox);
    void UnsubscribeFilesChanged(u16 code, tMailboxId mailbox);
    void UnsubscribeNewDevice(u16 code, tMailboxId mailbox);
    void UnsubscribeDeviceRemoved(u16 code, tMailboxId mailbox);

    i32 CheckName(u16 device, const tString& text);
    i32 GetPartInfo(u16 device, tDeviceDetails& out);
    i32 GetInternalInfo(u16 device, u32 value);
    void FlushFile(u32 fileId);
    void SetTestFlag(u8 on);
    void StartDevices() {}
    bool TestAndSetStarted();
    // 0 queued; 3 bad source, 1 destination absent, 2 without status, 4 no room, 5 create
    // failed.
    i32 CopyFile(u32 sourceFileId, u16 destinationSlot, u32* newFileId, tMailboxId progressTo);

    i32 OpenFileForWrite(u16 device, u32 reserveLength, const tString& name, u32 expectedLength, u16 fileType,
                         u32 flags, u32* fileId, i32 date = 0);

    void MassStorageRead(u32 a, u32 b, u32 c);
    void MassStorageWrite(u32 a, u32 b, const tByteBuffer& data, i32 length);

protected:
    // Sends a request and waits for the reply id; the reply's message or a kernel code.
    i32 Ask(tMessageRef<tCertifiedMessage>& request, u16 answerId, tMessageRef<>& answer, u32 timeoutMs);
    void PostToFlash(tMessage* message);
};

class tPackageFlash : public tInterfaceFlash {
public:
    i32 FormatDevice(u16 device, const tString& volumeName);
    i32 EraseFile(u32 fileId);
    i32 RenameFile(u32 fileId, const tString& newName);
    i32 RenameDevice(u16 device, const tString& newName);
    i32 FormatDeviceBrenmoor(u16 device, const tString& volumeName);
    // 3 when the reply names another file id.
    i32 CloseFile(u32 fileId);
    // Appends bytes to a file opened with OpenFileForWrite; returns once the Flash task
    // has room for more (the result is 1 once any write of the file has failed).
    i32 WriteFileData(u32 fileId, const void* data, u32 length);
};
