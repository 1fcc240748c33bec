/*
 * Gives clients their access to the Flash package. Queries read the server's slots and file table
 * directly in the caller's task, under the server's locks, and copy the results into plain
 * records. Requests that change files or devices are sent as messages and wait for an answer,
 * while PostToFlash sends without waiting. CopyFile prepares both streams itself and leaves the
 * copying to the worker. The stream operators write and read the records field by field, so each
 * pair has to keep the same order.
 */
#include "storage/flash/interface_flash.h"

#include "kernel/mailbox.h"
#include "kernel/mailbox_registry.h"
#include "lib/serialize/serialize.h"
#include "storage/flash/file_read.h"
#include "storage/flash/file_system_lock.h"
#include "storage/flash/file_write.h"
#include "storage/flash/flash_server.h"

namespace {

// The low half goes first: 0x100000002 is written as 2, then 1.
void WriteU64(tSerialize& s, u64 v) { s << u32(v) << u32(v >> 32); }
void ReadU64(tSerialize& s, u64& v) {
    // Both halves start from the current value, so a read that leaves its targets alone also
    // leaves v unchanged.
    u32 lo = u32(v), hi = u32(v >> 32);
    s >> lo >> hi;
    v = u64(hi) << 32 | lo;
}

// Fills a file-info record from a table entry (file-system lock held).
void FillFileInfo(tFlashServer& server, const tFlashFileEntry& e, tFlashFileInfo& out) {
    // The entry must be in use, since its slot indexes the device table without a test.
    tDevice& d = *server.slots[e.slot];
    u16 h = u16(e.handle);
    out.fileId = e.fileId;
    out.size = d.GetFileSize(h);
    out.slot = e.slot;
    out.attributes = d.GetFileAttr(h);
    out.fileType = d.GetFileType(h);
    d.GetFileName(h, out.name);
    out.date = d.GetFileDate(h);
    out.openForWrite = e.openForWrite;
}

} // namespace

// Stream forms -------------------------------------------------------------------------

tSerialize& operator<<(tSerialize& s, const tFlashFileInfo& info) {
    s << info.fileId << info.size << info.slot << info.openForWrite << info.attributes << i16(info.fileType)
      << info.name << info.date;
    return s;
}

tSerialize& operator>>(tSerialize& s, tFlashFileInfo& info) {
    // The type travels as a signed 16-bit value and starts from the present one, so the field is
    // set through a local of the stream's width.
    i16 type = i16(info.fileType);
    s >> info.fileId >> info.size >> info.slot >> info.openForWrite >> info.attributes >> type >> info.name >>
        info.date;
    info.fileType = type;
    return s;
}

// The details follow when hasDetails is set, so the flag has to precede them. filesFixed is not
// part of the stream, and a reader keeps its own value.
tSerialize& operator<<(tSerialize& s, const tFlashDeviceInfo& info) {
    s << i32(info.deviceType) << info.present << info.status;
    WriteU64(s, info.totalBytes);
    WriteU64(s, info.usedBytes);
    s << i16(info.blockSize) << i16(info.fileHandleCount) << info.hasDetails;
    if (info.hasDetails) {
        const tDeviceDetails& d = info.details;
        s << d.a << d.text << d.b << d.c << d.d << d.e << d.f;
    }
    return s;
}

tSerialize& operator>>(tSerialize& s, tFlashDeviceInfo& info) {
    i32 type = i32(info.deviceType);
    i16 blockSize = i16(info.blockSize), handles = i16(info.fileHandleCount);
    s >> type >> info.present >> info.status;
    ReadU64(s, info.totalBytes);
    ReadU64(s, info.usedBytes);
    s >> blockSize >> handles >> info.hasDetails;
    info.deviceType = u32(type);
    // The sizes travel as signed 16-bit values and are turned back here: a block size of 32768
    // passes as -32768 and becomes 32768 again.
    info.blockSize = u16(blockSize);
    info.fileHandleCount = u16(handles);
    if (info.hasDetails) {
        tDeviceDetails& d = info.details;
        s >> d.a >> d.text >> d.b >> d.c >> d.d >> d.e >> d.f;
    }
    return s;
}

tSerialize& operator<<(tSerialize& s, const tFlashByteArray& a) {
    s << i32(a.bytes.Length());
    s.Write(a.bytes.Data(), i32(a.bytes.Length()));
    return s;
}

tSerialize& operator>>(tSerialize& s, tFlashByteArray& a) {
    u8 raw[4];
    // The count is looked at before it is consumed, so a refused count leaves both the stream
    // position and the array as they were.
    if (!s.Peek(raw, 4)) return s;
    // The lowest byte comes first: 10 01 00 00 in hex gives 16 + 256 = 272.
    i32 count = i32(u32(raw[0]) | u32(raw[1]) << 8 | u32(raw[2]) << 16 | u32(raw[3]) << 24);
    if (count < 1 || count > 20479) return s; // the array stays untouched
    tByteBuffer bytes;
    if (!bytes.Allocate(u32(count))) return s;
    s >> count;
    // The bytes land in a separate buffer and replace the array after a full read, so a short
    // stream cannot leave it half filled.
    if (s.Read(bytes.Data(), count) == count) a.bytes = bytes;
    return s;
}

// Queries ------------------------------------------------------------------------------

i32 tInterfaceFlash::GetDeviceCount(u16* count) {
    tFlashServer& server = FlashServer();
    tMutexGuard lock(server.Lock());
    *count = u16(server.SlotCount());
    return 0;
}

i32 tInterfaceFlash::GetDeviceRecord(u16 device, tFlashDeviceInfo& out) {
    // Cleared first, so a device number out of range leaves default values rather than those of an
    // earlier call.
    out = tFlashDeviceInfo{};
    tFlashServer& server = FlashServer();
    tFileSystemLockGuard fs;
    tMutexGuard lock(server.Lock());
    if (device >= server.SlotCount()) return 1;
    tDevice& d = *server.slots[device];
    out.deviceType = d.deviceType;
    out.present = d.present;
    out.status = d.status;
    // Widened before multiplying, because 8388608 blocks of 512 bytes make 4294967296, one more
    // than 32 bits can hold.
    out.totalBytes = u64(d.blockCount) * d.blockSize;
    // With 512000 bytes in total and 112000 free, 400000 are used. If the free count exceeds the
    // total, or chartFlag is set, the device is reported as full, which also keeps the unsigned
    // subtraction from wrapping.
    out.usedBytes = d.chartFlag || d.freeBytes > out.totalBytes ? out.totalBytes : out.totalBytes - d.freeBytes;
    out.blockSize = u16(d.GetBlockSize());
    out.fileHandleCount = d.fileHandleCount;
    out.filesFixed = d.ChangesFiles() ? 0 : 1;
    // Details are asked of a present device; for an absent one hasDetails stays at its default.
    if (d.present) {
        d.GetDeviceDetails(out.details);
        out.hasDetails = 1;
    }
    return 0;
}

// Spreads the record over separate outputs. They are all written even when the result is 1, and
// then hold the record's defaults.
i32 tInterfaceFlash::GetDeviceInfo(u16 device, u32* type, u8* present, u8* status, u64* total, u64* used,
                                   u16* blockSize, u16* fileHandleCount) {
    tFlashDeviceInfo info;
    i32 result = GetDeviceRecord(device, info);
    *type = info.deviceType;
    *present = info.present;
    *status = info.status;
    *total = info.totalBytes;
    *used = info.usedBytes;
    *blockSize = info.blockSize;
    *fileHandleCount = info.fileHandleCount;
    return result;
}

// Builds the whole record to get one field, so it takes both locks and queries the device like
// GetDeviceRecord.
i32 tInterfaceFlash::GetDeviceType(u16 device, u32* type) {
    tFlashDeviceInfo info;
    i32 result = GetDeviceRecord(device, info);
    *type = info.deviceType;
    return result;
}

i32 tInterfaceFlash::GetDeviceName(u16 device, tString& out) {
    out = tString();
    tFlashServer& server = FlashServer();
    tFileSystemLockGuard fs;
    tMutexGuard lock(server.Lock());
    if (device >= server.SlotCount()) return 1;
    // The device is asked for its name whether or not it is present; the range of the slot is the
    // sole condition.
    server.slots[device]->GetDeviceName(out);
    return 0;
}

i32 tInterfaceFlash::GetDeviceRoot(u16 device, tString& out) {
    out = tString();
    tFlashServer& server = FlashServer();
    tFileSystemLockGuard fs;
    tMutexGuard lock(server.Lock());
    if (device >= server.SlotCount()) return 1;
    server.slots[device]->GetRootFolder(out);
    return 0;
}

i32 tInterfaceFlash::GetFileCount(u16* count) {
    tFlashServer& server = FlashServer();
    tFileSystemLockGuard fs;
    tMutexGuard lock(server.Lock());
    u32 n = 0;
    for (u32 i = 0; i < server.files.Count(); ++i)
        if (server.files.At(i)->slot >= 0) ++n;
    *count = u16(n);
    return 0;
}

// The index counts the entries in use and is not a position in the table. It holds until the table
// changes: after the first of files A, B, C is removed, C takes its place and index 0 means C.
i32 tInterfaceFlash::GetFileInfo(u16 index, tFlashFileInfo& out) {
    out = tFlashFileInfo{};
    tFlashServer& server = FlashServer();
    tFileSystemLockGuard fs;
    tMutexGuard lock(server.Lock());
    u32 seen = 0;
    for (u32 i = 0; i < server.files.Count(); ++i) {
        const tFlashFileEntry& e = *server.files.At(i);
        if (e.slot < 0) continue;
        if (seen++ == index) {
            FillFileInfo(server, e, out);
            return 0;
        }
    }
    return 1;
}

// Rows are added behind those already in out. Result 2 means the list could not grow, and the rows
// added before that remain.
i32 tInterfaceFlash::GetDeviceFiles(u16 device, tGrowableArray<tFlashFileRow>& out) {
    tFlashServer& server = FlashServer();
    tFileSystemLockGuard fs;
    tMutexGuard lock(server.Lock());
    if (device >= server.SlotCount()) return 1;
    u32 seen = 0;
    for (u32 i = 0; i < server.files.Count(); ++i) {
        const tFlashFileEntry& e = *server.files.At(i);
        if (e.slot < 0) continue;
        // Counted before the device is compared, so that the number stored in the row can be
        // passed to GetFileInfo. If the files lie on slots 0, 1, 0, device 0 gets rows with index
        // 0 and 2.
        const u32 index = seen++;
        if (e.slot != i16(device)) continue;
        tFlashFileRow* row = out.Touch(out.Count());
        if (!row) return 2;
        row->index = u16(index);
        FillFileInfo(server, e, row->info);
    }
    return 0;
}

i32 tInterfaceFlash::GetFileInfoById(u32 fileId, tFlashFileInfo& out) {
    out = tFlashFileInfo{};
    tFlashServer& server = FlashServer();
    tFileSystemLockGuard fs;
    tMutexGuard lock(server.Lock());
    i32 i = server.FindEntry(fileId);
    if (i < 0) return 1;
    FillFileInfo(server, *server.files.At(u32(i)), out);
    return 0;
}

// Opens a stream of its own for the one read. Result 4 means the range is unusable, 1 that the
// file could not be opened or read or that memory ran out. out stays empty on either.
i32 tInterfaceFlash::ReadFileBytes(u32 fileId, i32 offset, i32 count, tFlashByteArray& out) {
    out.bytes.Clear();
    // The sum is made in 64 bits, since two large 32-bit values would overflow before the
    // comparison.
    if (offset < 0 || count < 0 || i64(offset) + count > 0x7FFFFFFF) return 4;
    auto* stream = new tFileRead;
    if (!stream) return 1;
    tFileReadRef hold(stream);
    if (!stream->Open(fileId, false)) return 1;
    i32 size = stream->Length();
    // A range past the end is cut short: 20 bytes from offset 90 of a 100-byte file become 10.
    // From offset 100 nothing is left, and the next line returns 4.
    if (i64(offset) + count > size) count = size - offset;
    if (count <= 0 || u32(count) > tByteBuffer::kMaxLength) return 4;
    tByteBuffer bytes;
    if (!bytes.Allocate(u32(count))) return 1;
    stream->Seek(offset);
    // A stream that closed during the read counts as a failure even if the byte count is right.
    if (stream->Read(bytes.Data(), count) != count || !stream->IsOpen()) return 1;
    out.bytes = bytes;
    return 0;
}

void tInterfaceFlash::SubscribeFilesChanged(u16 code, tMailboxId m) { FlashServer().SubscribeFilesChanged(code, m); }
void tInterfaceFlash::SubscribeNewDevice(u16 code, tMailboxId m) { FlashServer().SubscribeNewDevice(code, m); }
void tInterfaceFlash::SubscribeDeviceRemoved(u16 code, tMailboxId m) { FlashServer().SubscribeDeviceRemoved(code, m); }
void tInterfaceFlash::UnsubscribeFilesChanged(u16 code, tMailboxId m) { FlashServer().UnsubscribeFilesChanged(code, m); }
void tInterfaceFlash::UnsubscribeNewDevice(u16 code, tMailboxId m) { FlashServer().UnsubscribeNewDevice(code, m); }
void tInterfaceFlash::UnsubscribeDeviceRemoved(u16 code, tMailboxId m) {
    FlashServer().UnsubscribeDeviceRemoved(code, m);
}

i32 tInterfaceFlash::CheckName(u16 device, const tString& text) {
    // The cast turns numbers above 32767 negative, and DeviceAt answers those with null: 65535
    // becomes -1. The reference keeps the device while the lock is being waited for.
    tDeviceRef d = FlashServer().DeviceAt(i16(device));
    if (!d) return 1;
    tFileSystemLockGuard fs;
    return d->CheckName(text);
}

i32 tInterfaceFlash::GetPartInfo(u16 device, tDeviceDetails& out) {
    out = tDeviceDetails{};
    tDeviceRef d = FlashServer().DeviceAt(i16(device));
    if (!d) return 1;
    tFileSystemLockGuard fs;
    // Result 2 says that the device exists but gave no part information, unlike 1 for an empty
    // slot number.
    return d->GetPartInfo(out) ? 0 : 2;
}

i32 tInterfaceFlash::GetInternalInfo(u16 device, u32 value) {
    tDeviceRef d = FlashServer().DeviceAt(i16(device));
    if (!d) return 1;
    tFileSystemLockGuard fs;
    return d->GetInternalInfo(value);
}

void tInterfaceFlash::PostToFlash(tMessage* message) {
    // Takes a reference before posting, so a message that could not be delivered is freed on
    // return. Null is accepted, which lets callers pass the result of new unchecked.
    tMessageRef<> hold(message);
    if (message) tMailboxRegistry::Post(packageMailbox, message, kPostTimeoutMs); // a failed post is dropped
}

void tInterfaceFlash::FlushFile(u32 fileId) { PostToFlash(new tMsgFLFlushFile(fileId)); }

void tInterfaceFlash::MassStorageRead(u32 a, u32 b, u32 c) { PostToFlash(new tMsgFLMassStorageRead(a, b, c)); }

void tInterfaceFlash::MassStorageWrite(u32 a, u32 b, const tByteBuffer& data, i32 length) {
    auto* m = new tMsgFLMassStorageWrite;
    if (m) {
        m->a = a;
        m->b = b;
        m->data = data;
        m->length = length;
    }
    PostToFlash(m);
}

void tInterfaceFlash::SetTestFlag(u8 on) { FlashServer().SetTestFlag(on); }

bool tInterfaceFlash::TestAndSetStarted() { return FlashServer().TestAndSetStarted(); }

// Result 0 means the copy is queued, not finished; *newFileId is already valid then. Otherwise 3
// is an unreadable or empty source, 1 an absent device, 2 a device whose status is 0, 4 too little
// room, and 5 a destination or job that could not be made.
i32 tInterfaceFlash::CopyFile(u32 sourceFileId, u16 destinationSlot, u32* newFileId, tMailboxId progressTo) {
    *newFileId = 0xFFFFFFFF;
    tFlashServer& server = FlashServer();
    tFileReadRef source(new tFileRead);
    if (!source || !source->Open(sourceFileId, false) || source->Length() <= 0) return 3;
    tFlashFileInfo info;
    GetFileInfoById(sourceFileId, info);
    {
        tDeviceRef d = server.DeviceAt(i16(destinationSlot));
        // Held for the checks alone and released at the end of the block, before the destination
        // is created.
        tFileSystemLockGuard fs;
        if (!d || !d->present) return 1;
        if (!d->status) return 2;
        if (d->freeBytes < u64(source->Length())) return 4;
    }
    // A folder device names its files by their host paths; the copy takes the file's own
    // name, which every device accepts.
    tString name = info.name;
    i32 backslash = name.FindLastChar('\\'), slash = name.FindLastChar('/');
    // The later of the two separators ends the folder part, so mixed paths work: in maps\x/y.img
    // they stand at 4 and 6, and the name starts at 7. A name ending in a separator is kept whole.
    i32 folderEnd = backslash > slash ? backslash : slash;
    if (folderEnd >= 0 && folderEnd + 1 < name.Length()) name = name.Mid(folderEnd + 1, name.Length() - 1);
    tFileWriteRef destination(new tFileWrite);
    tCreateAttributes attributes{u32(source->Length()), u16(info.fileType), 0};
    if (!destination || destination->Create(i16(destinationSlot), name, attributes) != 0) return 5;
    tMessageRef<tMsgFLInternalCopyFile> job;
    if (!NewMessage(job)) return 5;
    // The job takes references to both streams, because the local ones end with this call while
    // the worker still needs them.
    job->destination = destination;
    job->source = source;
    job->progressTo = progressTo;
    *newFileId = destination->FileId();
    // Goes straight to the worker's queue without passing through the Flash mailbox.
    server.QueueJob(job.Get());
    return 0;
}

// Requests -----------------------------------------------------------------------------

i32 tInterfaceFlash::OpenFileForWrite(u16 device, u32 reserveLength, const tString& name, u32 expectedLength,
                                      u16 fileType, u32 flags, u32* fileId, i32 date) {
    *fileId = 0xFFFFFFFF;
    tMessageRef<tMsgFLOpenFileForWrite> request;
    // 10100 is returned here and in the calls below when no request message could be made, so
    // nothing was sent.
    if (!NewMessage(request)) return 10100;
    request->device = device;
    request->reserveLength = reserveLength;
    request->name = name;
    request->expectedLength = expectedLength;
    request->fileType = fileType;
    request->flags = flags;
    request->date = date;
    tMessageRef<> answer;
    // The wait is limited here, whereas the requests further down wait for ever. The server gives
    // this message a handler of its own instead of OnQueue, so it does not line up behind slow
    // jobs.
    i32 result = Request(request, kMsgFLOpenFileForWriteReturn, answer, kPostTimeoutMs);
    if (result != 0) return result;
    auto* reply = static_cast<tMsgFLOpenFileForWriteReturn*>(answer.Get());
    // The id is passed on with result 0 alone; otherwise the caller keeps 0xFFFFFFFF.
    if (reply->result == 0) *fileId = reply->fileId;
    return reply->result;
}

namespace {

template <class T>
i32 ResultOf(tPackage& p, tMessageRef<T>& request, u16 answerId) {
    tMessageRef<> answer;
    // Sends the request and waits without limit, since formatting or erasing is queued behind
    // other jobs. A failure of the exchange itself is returned before the answer is looked at.
    i32 result = p.Request(request, answerId, answer, kWaitForever);
    if (result != 0) return result;
    // The cast holds for answers built on tMsgFLResult, so answerId must name one of those. Close
    // and write have other answer types and do not use this helper.
    return static_cast<tMsgFLResult*>(answer.Get())->result;
}

} // namespace

i32 tPackageFlash::FormatDevice(u16 device, const tString& volumeName) {
    tMessageRef<tMsgFLFormatDevice> r;
    if (!NewMessage(r, device, volumeName)) return 10100;
    return ResultOf(*this, r, kMsgFLFormatDeviceReturn);
}

i32 tPackageFlash::EraseFile(u32 fileId) {
    tMessageRef<tMsgFLEraseFile> r;
    if (!NewMessage(r, fileId)) return 10100;
    return ResultOf(*this, r, kMsgFLEraseFileReturn);
}

i32 tPackageFlash::RenameFile(u32 fileId, const tString& newName) {
    tMessageRef<tMsgFLRenameFile> r;
    if (!NewMessage(r, fileId, newName)) return 10100;
    return ResultOf(*this, r, kMsgFLRenameFileReturn);
}

i32 tPackageFlash::RenameDevice(u16 device, const tString& newName) {
    tMessageRef<tMsgFLRenameDevice> r;
    if (!NewMessage(r, device, newName)) return 10100;
    return ResultOf(*this, r, kMsgFLRenameDeviceReturn);
}

i32 tPackageFlash::FormatDeviceBrenmoor(u16 device, const tString& volumeName) {
    tMessageRef<tMsgFLFormatDeviceBrenmoor> r;
    if (!NewMessage(r, device, volumeName)) return 10100;
    return ResultOf(*this, r, kMsgFLFormatDeviceBrenmoorReturn);
}

i32 tPackageFlash::CloseFile(u32 fileId) {
    tMessageRef<tMsgFLCloseFile> r;
    if (!NewMessage(r, fileId)) return 10100;
    tMessageRef<> answer;
    i32 result = Request(r, kMsgFLFileClosed, answer, kWaitForever);
    if (result != 0) return result;
    auto* reply = static_cast<tMsgFLFileClosed*>(answer.Get());
    // An answer about another file gives 3, the value of kFlashWrongReply, in place of that file's
    // result.
    return reply->fileId != fileId ? 3 : reply->result;
}

i32 tPackageFlash::WriteFileData(u32 fileId, const void* data, u32 length) {
    tMessageRef<tMsgFLWriteFileData> r;
    if (!NewMessage(r, fileId)) return 10100;
    r->data = tByteBuffer(data, length);
    // A buffer shorter than asked for means the data could not be taken, and nothing is sent. A
    // length of 0 is allowed and goes out as an empty write.
    if (length && r->data.Length() != length) return 1;
    tMessageRef<> answer;
    // The answer may be held back while the work queue has kWorkQueueRoom jobs or more, so this
    // call can block the caller for as long as the worker is busy.
    i32 result = Request(r, kMsgFLFileDataWritten, answer, kWaitForever);
    if (result != 0) return result;
    return static_cast<tMsgFLFileDataWritten*>(answer.Get())->result;
}
