// The Flash package's messages (package id 7): notices, requests and their replies.
//
// Requests (ids 10000 and up) are certified messages answered by the reply id named
// beside them; the rest are posted without an answer. Every class is made with
// NewMessage (kernel/message.h) and freed by DeleteMessage at its last release; counted
// members (texts, buffers, streams) are released by the destructors.
#pragma once

#include "kernel/array.h"
#include "kernel/mailbox_id.h"
#include "kernel/message.h"
#include "kernel/types.h"
#include "lib/serialize/byte_buffer.h"
#include "lib/text/string.h"

// Forward declarations are enough here, since the counted references below free their streams
// through functions that take a void pointer.
class tFileRead;
class tFileWrite;

// Dispatch drops messages that carry another package id.
inline constexpr u32 kPackageFlash = 7;

// The values are also table positions: the Flash server indexes its handler tables by id, or by id
// minus 10000 for requests. Changing a value therefore moves the message to another handler, and
// values must stay unique within the package.
enum : u16 {
    kMsgFLPingDevices = 0,
    kMsgFLFormatDeviceReturn = 5,
    kMsgFLEraseFileReturn = 10,
    kMsgFLOpenFileForWriteReturn = 11,
    kMsgFLFileDataWritten = 12,
    kMsgFLFileClosed = 13,
    kMsgFLFlashFilesChanged = 14,
    kMsgFLNewDeviceReady = 20,
    kMsgFLDeviceRemoved = 23,
    kMsgFLRenameFileReturn = 26,
    kMsgFLRenameDeviceReturn = 27,
    kMsgFLCopyFileUpdate = 30,
    kMsgFLFormatDeviceBrenmoorReturn = 32,
    kMsgFLFlushFile = 33,
    kMsgFLMassStorageRead = 38,
    kMsgFLMassStorageWrite = 39,
    kMsgFLFormatDevice = 10004,
    kMsgFLEraseFile = 10009,
    kMsgFLOpenFileForWrite = 10010,
    kMsgFLWriteFileData = 10011,
    kMsgFLCloseFile = 10012,
    kMsgFLRenameFile = 10016,
    kMsgFLRenameDevice = 10017,
    kMsgFLInternalCopyFile = 10018,
    kMsgFLFormatDeviceBrenmoor = 10020,
};

// Deleters for the two reference types below. They take void pointers, so a user of this header
// does not need the stream classes' definitions.
void DeleteFileReadObject(void* p);
void DeleteFileWriteObject(void* p);
using tFileReadRef = tCountedRef<tFileRead, DeleteFileReadObject>;
using tFileWriteRef = tCountedRef<tFileWrite, DeleteFileWriteObject>;

// Replies that carry one result.
class tMsgFLResult : public tMessage {
public:
    // Lets each derived reply fix its own id, so that a receiver can tell by the id which request
    // the result answers.
    tMsgFLResult(u16 id, i32 result) : tMessage(kPackageFlash, id), result(result) {}
    i32 result;
};

// Carries no data; the Flash server answers it by running its device check.
class tMsgFLPingDevices : public tMessage {
public:
    tMsgFLPingDevices() : tMessage(kPackageFlash, kMsgFLPingDevices) {}
};

// Result of a format: the device's own code, or kFlashRefused when the device was not ready.
class tMsgFLFormatDeviceReturn : public tMsgFLResult {
public:
    explicit tMsgFLFormatDeviceReturn(i32 result = 0) : tMsgFLResult(kMsgFLFormatDeviceReturn, result) {}
};

// The device's code for the deletion, kFlashNoSuchFile for an unknown id, or kFlashRefused while
// the file is open for writing.
class tMsgFLEraseFileReturn : public tMsgFLResult {
public:
    explicit tMsgFLEraseFileReturn(i32 result = 0) : tMsgFLResult(kMsgFLEraseFileReturn, result) {}
};

class tMsgFLOpenFileForWriteReturn : public tMessage {
public:
    // The default id 0xFFFFFFFF stands for no file, and it is also what a failed open sends.
    tMsgFLOpenFileForWriteReturn(u32 fileId = 0xFFFFFFFF, i32 result = 0)
        : tMessage(kPackageFlash, kMsgFLOpenFileForWriteReturn), fileId(fileId), result(result) {}
    u32 fileId;
    i32 result;
};

// Paces the sender: it is held back while the work queue is full. It may be sent before the data
// reaches the device, so its result covers failures known so far, not this buffer.
class tMsgFLFileDataWritten : public tMessage {
public:
    tMsgFLFileDataWritten(u32 fileId = 0xFFFFFFFF, i32 result = 0)
        : tMessage(kPackageFlash, kMsgFLFileDataWritten), fileId(fileId), result(result) {}
    u32 fileId;
    i32 result;
};

// Final word on a written file. The result also covers writes that failed after they had been
// acknowledged, so a sender has to check it before relying on the file.
class tMsgFLFileClosed : public tMessage {
public:
    tMsgFLFileClosed(u32 fileId = 0xFFFFFFFF, i32 result = 0)
        : tMessage(kPackageFlash, kMsgFLFileClosed), fileId(fileId), result(result) {}
    u32 fileId;
    i32 result;
};

// Tells that the set of files or their names may have changed. It names no file, so a receiver has
// to query the files again. Some jobs send it after a failure too.
class tMsgFLFlashFilesChanged : public tMessage {
public:
    explicit tMsgFLFlashFilesChanged(u16 code = 0) : tMessage(kPackageFlash, kMsgFLFlashFilesChanged), code(code) {}
    u16 code;
};

// Goes to the subscribers for new devices, and also after a device has been renamed, so a receiver
// may see it for a device it already knows.
class tMsgFLNewDeviceReady : public tMessage {
public:
    tMsgFLNewDeviceReady(u16 code = 0, u16 device = 0)
        : tMessage(kPackageFlash, kMsgFLNewDeviceReady), code(code), device(device) {}
    u16 code;
    u16 device;
};

class tMsgFLDeviceRemoved : public tMessage {
public:
    tMsgFLDeviceRemoved(u16 code = 0, u16 device = 0)
        : tMessage(kPackageFlash, kMsgFLDeviceRemoved), code(code), device(device) {}
    u16 code;
    u16 device;
};

class tMsgFLRenameFileReturn : public tMsgFLResult {
public:
    explicit tMsgFLRenameFileReturn(i32 result = 0) : tMsgFLResult(kMsgFLRenameFileReturn, result) {}
};

class tMsgFLRenameDeviceReturn : public tMsgFLResult {
public:
    explicit tMsgFLRenameDeviceReturn(i32 result = 0) : tMsgFLResult(kMsgFLRenameDeviceReturn, result) {}
};

// Progress of a copy, identified by the destination's file id. bytesCopied equals totalBytes in
// the last update of a complete copy and stays lower if the source ended early.
class tMsgFLCopyFileUpdate : public tMessage {
public:
    tMsgFLCopyFileUpdate(u32 fileId = 0, u32 done = 0, u32 total = 0)
        : tMessage(kPackageFlash, kMsgFLCopyFileUpdate), fileId(fileId), bytesCopied(done), totalBytes(total) {}
    u32 fileId;
    u32 bytesCopied;
    u32 totalBytes;
};

class tMsgFLFormatDeviceBrenmoorReturn : public tMsgFLResult {
public:
    explicit tMsgFLFormatDeviceBrenmoorReturn(i32 result = 0)
        : tMsgFLResult(kMsgFLFormatDeviceBrenmoorReturn, result) {}
};

// Not certified, so it has no reply; a failed flush shows in the results of later writes and of
// the close.
class tMsgFLFlushFile : public tMessage {
public:
    explicit tMsgFLFlushFile(u32 fileId = 0) : tMessage(kPackageFlash, kMsgFLFlushFile), fileId(fileId) {}
    u32 fileId;
};

class tMsgFLMassStorageRead : public tMessage {
public:
    tMsgFLMassStorageRead(u32 a = 0, u32 b = 0, u32 c = 0)
        : tMessage(kPackageFlash, kMsgFLMassStorageRead), a(a), b(b), c(c) {}
    u32 a, b, c;
};

class tMsgFLMassStorageWrite : public tMessage {
public:
    tMsgFLMassStorageWrite() : tMessage(kPackageFlash, kMsgFLMassStorageWrite) {}
    u32 a = 0;
    u32 b = 0;
    // Owned by the message and released with it, so a handler that ignores the transfer leaks
    // nothing.
    tByteBuffer data;
    i32 length = 0;
};

// Requests --------------------------------------------------------------------------

class tMsgFLFormatDevice : public tCertifiedMessage {
public:
    tMsgFLFormatDevice(u16 device = 0, const tString& volumeName = tString())
        : tCertifiedMessage(kPackageFlash, kMsgFLFormatDevice), device(device), volumeName(volumeName) {}
    u16 device;
    tString volumeName;
};

// Queued like the other jobs, so writes queued earlier are carried out first.
class tMsgFLEraseFile : public tCertifiedMessage {
public:
    explicit tMsgFLEraseFile(u32 fileId = 0) : tCertifiedMessage(kPackageFlash, kMsgFLEraseFile), fileId(fileId) {}
    u32 fileId;
};

// The constructor sets only the ids; the sender fills in the fields before posting. The reply
// brings the file id that the write and close requests need.
class tMsgFLOpenFileForWrite : public tCertifiedMessage {
public:
    tMsgFLOpenFileForWrite() : tCertifiedMessage(kPackageFlash, kMsgFLOpenFileForWrite) {}
    u16 device = 0;
    u32 reserveLength = 0; // must not exceed the device's free bytes
    tString name;
    u32 expectedLength = 0; // the attributes handed on to the device's CreateFile
    u16 fileType = 0;
    u32 flags = 0;
    i32 date = 0; // seconds from 2000-01-01
};

// One piece of a file's data, appended in the order the messages are queued. The constructor takes
// only the id, so the sender fills data afterwards.
class tMsgFLWriteFileData : public tCertifiedMessage {
public:
    tMsgFLWriteFileData(u32 fileId = 0) : tCertifiedMessage(kPackageFlash, kMsgFLWriteFileData), fileId(fileId) {}
    u32 fileId;
    tByteBuffer data;
};

// Has to follow the last write request. Jobs run in queue order, so all data queued before it is
// written before the file is closed.
class tMsgFLCloseFile : public tCertifiedMessage {
public:
    explicit tMsgFLCloseFile(u32 fileId = 0) : tCertifiedMessage(kPackageFlash, kMsgFLCloseFile), fileId(fileId) {}
    u32 fileId;
};

// Identifies the file by id; the new name goes to the device, whose code becomes the reply's
// result.
class tMsgFLRenameFile : public tCertifiedMessage {
public:
    tMsgFLRenameFile(u32 fileId = 0, const tString& newName = tString())
        : tCertifiedMessage(kPackageFlash, kMsgFLRenameFile), fileId(fileId), newName(newName) {}
    u32 fileId;
    tString newName;
};

// Renames the volume in a slot. A device that is not ready gives kFlashRefused.
class tMsgFLRenameDevice : public tCertifiedMessage {
public:
    tMsgFLRenameDevice(u16 device = 0, const tString& newName = tString())
        : tCertifiedMessage(kPackageFlash, kMsgFLRenameDevice), device(device), newName(newName) {}
    u16 device;
    tString newName;
};

// A job for the worker (queued by tInterfaceFlash::CopyFile, never posted).
class tMsgFLInternalCopyFile : public tCertifiedMessage {
public:
    tMsgFLInternalCopyFile();
    ~tMsgFLInternalCopyFile() override;
    // Both references are counted and keep the streams alive while the job waits in the queue; the
    // worker closes the streams when the copy ends.
    tFileWriteRef destination;
    tFileReadRef source;
    // Receives the tMsgFLCopyFileUpdate messages; the copy sends no other reply.
    tMailboxId progressTo = kNoMailbox;
};

// Same fields as tMsgFLFormatDevice, but the id makes the worker call the device's FormatBrenmoor
// and answer with the matching reply type.
class tMsgFLFormatDeviceBrenmoor : public tCertifiedMessage {
public:
    tMsgFLFormatDeviceBrenmoor(u16 device = 0, const tString& volumeName = tString())
        : tCertifiedMessage(kPackageFlash, kMsgFLFormatDeviceBrenmoor), device(device), volumeName(volumeName) {}
    u16 device;
    tString volumeName;
};
