// The Flash task's dispatch and the worker's jobs.
#include "kernel/kernel_lock.h"
#include "kernel/mailbox_registry.h"
#include "kernel/package.h"
#include "kernel/task.h"
#include "kernel/trace.h"
#include "storage/flash/file_read.h"
#include "storage/flash/file_system_lock.h"
#include "storage/flash/file_write.h"
#include "storage/flash/flash_server.h"

namespace {
// Bytes copied between two progress messages.
constexpr u32 kCopyProgressStep = 32768;
// Both id ranges are inclusive, so lowHandlers_ needs at least 42 entries and requestHandlers_ at
// least 26. A new message id outside them is ignored by Dispatch until the range and its table
// grow.
constexpr u16 kFirstLowId = 0;
constexpr u16 kLastLowId = 41;
constexpr u16 kFirstHighId = 10000;
constexpr u16 kLastHighId = 10025;
} // namespace

// Picks the handler by message id: 33 uses lowHandlers_[33], 10009 uses requestHandlers_[9].
// Messages of other packages, ids between the ranges and empty table entries are dropped without
// an answer.
void tFlashServer::Dispatch(tMessage* m) {
    if (!m || m->packageId != kPackageFlash) return;
    tHandler handler = nullptr;
    if (m->messageId <= kLastLowId) handler = lowHandlers_[m->messageId - kFirstLowId];
    else if (m->messageId >= kFirstHighId && m->messageId <= kLastHighId)
        handler = requestHandlers_[m->messageId - kFirstHighId];
    if (handler) (this->*handler)(m);
}

void tFlashServer::Reply(tMessage* request, tMessage* answer) {
    // Takes hold of the answer first, so that it is released on the early return too, when the
    // request is not certified and has no mailbox to reply to.
    tMessageRef<> hold(answer);
    if (!answer || !request || !request->IsCertified()) return;
    tMailboxRegistry::Post(static_cast<tCertifiedMessage*>(request)->replyTo, answer, kPostTimeoutMs);
}

void tFlashServer::QueueJob(tMessage* m) {
    {
        tMutexGuard server(lock_);
        workQueue_.Push(m);
    }
    // Set after the lock is released, so the woken worker does not run straight into a lock still
    // held here.
    workEvent_.Set(1);
}

void tFlashServer::OnPing(tMessage*) { CheckDevices(); }

void tFlashServer::OnQueue(tMessage* m) { QueueJob(m); }

// Mass-storage transfers have no use in this system: the hooks take the arguments and
// drop them (the write's buffer goes with the message).
void tFlashServer::OnMassStorageRead(tMessage*) {}
void tFlashServer::OnMassStorageWrite(tMessage*) {}

// Opens the file at once instead of queueing a job, so the requester has the file id before it
// sends any data. On failure the reply carries 0xFFFFFFFF as id.
void tFlashServer::OnOpenFileForWrite(tMessage* m) {
    auto* request = static_cast<tMsgFLOpenFileForWrite*>(m);
    tCreateAttributes attributes{request->expectedLength, request->fileType, request->flags, request->date};
    u32 fileId = 0xFFFFFFFF;
    i32 result = OpenFileForWrite(request->replyTo, request->device, request->reserveLength, request->name,
                                  attributes, &fileId);
    Reply(m, new tMsgFLOpenFileForWriteReturn(result == kFlashDone ? fileId : 0xFFFFFFFF, result));
}

// Acknowledges data before it is written, which lets a sender run ahead of the device. Once
// kWorkQueueRoom jobs are waiting, the answer is held back as a node in waitQueue_ until
// ReleaseWaitingWriters sends it. The data is queued in both cases.
void tFlashServer::OnWriteFileData(tMessage* m) {
    auto* request = static_cast<tMsgFLWriteFileData*>(m);
    bool wait;
    i32 result = 0;
    {
        tMutexGuard server(lock_);
        wait = workQueue_.Count() >= kWorkQueueRoom;
        if (wait) {
            auto* node = new tWaitNode(request->replyTo, request->fileId);
            if (node) waitQueue_.Push(node);
            else wait = false; // no memory for the node: answer now rather than never
        }
        // Reports a failure of earlier writes to this file; the outcome of this one shows in a
        // later answer or at the close.
        result = TakeFailed(request->fileId, false) ? kFlashRefused : kFlashDone;
    }
    if (!wait) Reply(m, new tMsgFLFileDataWritten(request->fileId, result));
    QueueJob(m);
}

// Failures of writers, kept per file id until the file's close is answered.
void tFlashServer::MarkFailed(u32 fileId) {
    if (!TakeFailed(fileId, false)) failedFiles_.Append(fileId);
}

// Tells whether the id is marked. With forget set, the slot is overwritten with 0xFFFFFFFF and the
// other entries keep their places.
bool tFlashServer::TakeFailed(u32 fileId, bool forget) {
    for (u32 i = 0; i < failedFiles_.Count(); ++i) {
        if (*failedFiles_.At(i) != fileId) continue;
        if (forget) *failedFiles_.At(i) = 0xFFFFFFFF;
        return true;
    }
    return false;
}

// Returns an index into openWriters_, or -1. The index holds only while the caller keeps lock_,
// since another task may change the list afterwards.
i32 tFlashServer::FindWriter(u32 fileId) const {
    for (i16 i = 0; i < openWriters_.Count(); ++i) {
        auto* writer = static_cast<tFileWrite*>(openWriters_.At(i).payload);
        if (writer && writer->FileId() == fileId) return i;
    }
    return -1;
}

// Worker -------------------------------------------------------------------------------

void tFlashServer::WorkerLoop() {
    TaskLoopHook(-1);
    for (;;) {
        workEvent_.Wait();
        // Empties the whole queue, so several jobs pushed before the worker wakes need only one
        // event.
        RunQueuedJobs();
    }
}

// Runs jobs until the queue is empty and tells whether there was one. lock_ is held only to pop,
// not while a job runs, so the Flash task can keep queueing during slow device work.
bool tFlashServer::RunQueuedJobs() {
    tMessageRef<> job;
    {
        tMutexGuard server(lock_);
        workQueue_.Pop(job);
    }
    bool any = false;
    while (job) {
        any = true;
        RunJob(job.Get());
        tMutexGuard server(lock_);
        // Each finished job may have made room, so held-back writers are answered before the next
        // job is taken. This guard lasts to the end of the loop body and covers the pop too.
        ReleaseWaitingWriters();
        workQueue_.Pop(job);
    }
    return any;
}

// Answers all held-back writers together as soon as the queue has shrunk to kWorkQueueRoom jobs.
// Runs with lock_ held by the caller. The failure mark is read now, so a write that failed in the
// meantime is reported.
void tFlashServer::ReleaseWaitingWriters() {
    if (workQueue_.Count() > kWorkQueueRoom) return;
    tCountedRef<tWaitNode, &DeleteWaitNode> node;
    for (waitQueue_.Pop(node); node; waitQueue_.Pop(node)) {
        i32 result = TakeFailed(node->fileId, false) ? kFlashRefused : kFlashDone;
        tMessageRef<tMsgFLFileDataWritten> answer;
        if (NewMessage(answer, node->fileId, result)) tMailboxRegistry::Post(node->mailbox, answer, kPostTimeoutMs);
    }
}

void tFlashServer::RunJob(tMessage* m) {
    switch (m->messageId) {
    case kMsgFLFlushFile: JobFlush(m); break;
    case kMsgFLFormatDevice: JobFormat(m, false); break;
    case kMsgFLFormatDeviceBrenmoor: JobFormat(m, true); break;
    case kMsgFLEraseFile: JobErase(m); break;
    case kMsgFLWriteFileData: JobWrite(m); break;
    case kMsgFLCloseFile: JobClose(m); break;
    case kMsgFLRenameFile: JobRenameFile(m); break;
    case kMsgFLRenameDevice: JobRenameDevice(m); break;
    case kMsgFLInternalCopyFile: JobCopy(m); break;
    default: break; // ids without a job are dropped
    }
}

// Reopens the stream of a file being written. A flush request has no reply, so a failure is only
// marked and surfaces in later write answers and at the close.
void tFlashServer::JobFlush(tMessage* m) {
    u32 fileId = static_cast<tMsgFLFlushFile*>(m)->fileId;
    tFileWriteRef writer;
    {
        // The file-system lock is taken before lock_, here and in the other jobs that need both.
        // The reverse order could deadlock against them.
        tFileSystemLockGuard fs;
        tMutexGuard server(lock_);
        i32 entry = FindEntry(fileId);
        i32 w = entry >= 0 ? FindWriter(fileId) : -1;
        // The writer counts only if the handle stored with it matches the file table's entry. The
        // counted reference keeps the stream alive after the locks are released.
        if (w >= 0 && i16(openWriters_.At(i16(w)).code) == files.At(u32(entry))->handle)
            writer.Assign(static_cast<tFileWrite*>(openWriters_.At(i16(w)).payload));
    }
    if (writer && !writer->Reopen()) {
        tMutexGuard server(lock_);
        MarkFailed(fileId);
    }
}

// Formats with one of two layouts, chosen by message id, and answers with the matching reply. The
// file-system lock is held throughout, so no other job that takes it can use the device meanwhile.
void tFlashServer::JobFormat(tMessage* m, bool unitLayout) {
    u16 device;
    tString name;
    if (unitLayout) {
        auto* r = static_cast<tMsgFLFormatDeviceBrenmoor*>(m);
        device = r->device;
        name = r->volumeName;
    } else {
        auto* r = static_cast<tMsgFLFormatDevice*>(m);
        device = r->device;
        name = r->volumeName;
    }
    i32 result = kFlashRefused;
    {
        tFileSystemLockGuard fs;
        if (DeviceReady(device)) {
            result = unitLayout ? slots[device]->FormatBrenmoor(name) : slots[device]->Format(name);
            // The file table loses the device's files only after a successful format; after a
            // failure the entries stay.
            if (result == kDeviceDone) {
                tMutexGuard server(lock_);
                RemoveDeviceFiles(i16(device), false);
            }
        }
    }
    SendFilesChanged();
    if (unitLayout) Reply(m, new tMsgFLFormatDeviceBrenmoorReturn(result));
    else Reply(m, new tMsgFLFormatDeviceReturn(result));
}

// Deletes a file on the device and then its table entry. A file open for writing is refused, and
// an unknown id gives kFlashNoSuchFile. If the device reports an error, the entry stays and no
// change is announced.
void tFlashServer::JobErase(tMessage* m) {
    u32 fileId = static_cast<tMsgFLEraseFile*>(m)->fileId;
    i32 result;
    {
        tFileSystemLockGuard fs;
        tMutexGuard server(lock_);
        i32 entry = FindEntry(fileId);
        if (entry < 0) {
            result = kFlashNoSuchFile;
        } else if (files.At(u32(entry))->openForWrite) {
            result = kFlashRefused;
        } else {
            tFlashFileEntry e = *files.At(u32(entry));
            result = slots[e.slot]->DeleteFile(u16(e.handle));
            if (result == kDeviceDone) RemoveEntryAt(u32(entry));
        }
    }
    if (result == kDeviceDone) SendFilesChanged();
    Reply(m, new tMsgFLEraseFileReturn(result));
}

// Writes one buffer to an open stream. No reply is sent from here, because OnWriteFileData or
// ReleaseWaitingWriters gives it; failures travel through the failure mark.
void tFlashServer::JobWrite(tMessage* m) {
    auto* request = static_cast<tMsgFLWriteFileData*>(m);
    tFileWriteRef writer;
    {
        tMutexGuard server(lock_);
        i32 w = FindWriter(request->fileId);
        if (w >= 0) writer.Assign(static_cast<tFileWrite*>(openWriters_.At(i16(w)).payload));
        else if (!TakeFailed(request->fileId, false)) MarkFailed(request->fileId); // no such writer
    }
    if (!writer) return;
    // Runs without lock_, so a slow device does not block the tasks that queue messages.
    writer->Write(request->data.Data(), i32(request->data.Length()));
    if (writer->State() != 0) {
        tMutexGuard server(lock_);
        MarkFailed(request->fileId);
        // Looked up again, because the list may have changed during the unlocked write. With the
        // failed writer removed, later data for this id is dropped above.
        i32 w = FindWriter(request->fileId);
        if (w >= 0) {
            u16 index = u16(w);
            openWriters_.RemoveAt(index);
        }
    }
}

// Removes the writer from the list, closes it and reports the outcome of the whole file. The
// writer leaves the list under the locks, but Close runs after they are released.
void tFlashServer::JobClose(tMessage* m) {
    u32 fileId = static_cast<tMsgFLCloseFile*>(m)->fileId;
    tFileWriteRef writer;
    bool failedBefore;
    bool known;
    {
        tFileSystemLockGuard fs;
        tMutexGuard server(lock_);
        known = FindEntry(fileId) >= 0;
        i32 w = FindWriter(fileId);
        if (w >= 0) {
            writer.Assign(static_cast<tFileWrite*>(openWriters_.At(i16(w)).payload));
            u16 index = u16(w);
            openWriters_.RemoveAt(index);
        }
        // The mark is forgotten here, because this answer is the last one to report it.
        failedBefore = TakeFailed(fileId, true);
    }
    i32 result = kFlashDone;
    // An earlier failure gives kFlashRefused even if Close succeeds. Without a writer or a mark, a
    // file in the table gives kFlashRefused and an unknown id kFlashNoSuchFile.
    if (writer) result = writer->Close() != 0 ? kFlashRefused : kFlashDone;
    else if (!failedBefore) result = known ? kFlashRefused : kFlashNoSuchFile;
    if (failedBefore) result = kFlashRefused;
    SendFilesChanged();
    Reply(m, new tMsgFLFileClosed(fileId, result));
}

void tFlashServer::JobRenameFile(tMessage* m) {
    auto* request = static_cast<tMsgFLRenameFile*>(m);
    i32 result = kFlashNoSuchFile;
    {
        tFileSystemLockGuard fs;
        tMutexGuard server(lock_);
        i32 entry = FindEntry(request->fileId);
        if (entry >= 0 && DeviceReady(files.At(u32(entry))->slot)) {
            tFlashFileEntry e = *files.At(u32(entry));
            result = slots[e.slot]->RenameFile(u16(e.handle), request->newName);
        }
    }
    if (result == kDeviceDone) SendFilesChanged();
    Reply(m, new tMsgFLRenameFileReturn(result));
}

void tFlashServer::JobRenameDevice(tMessage* m) {
    auto* request = static_cast<tMsgFLRenameDevice*>(m);
    i32 result = kFlashRefused;
    {
        tFileSystemLockGuard fs;
        if (DeviceReady(request->device)) {
            result = slots[request->device]->RenameDevice(request->newName);
            if (result == kDeviceDone) {
                tMutexGuard server(lock_);
                // Subscribers learn of the new name through the same message that announces a
                // ready device.
                Notify(newDevice_, kMsgFLNewDeviceReady, request->device);
            }
        }
    }
    Reply(m, new tMsgFLRenameDeviceReturn(result));
}

// Copies the source stream into the destination and reports progress to progressTo. The streams
// belong to the job, and both are closed here. A job lacking either one ends without a message.
void tFlashServer::JobCopy(tMessage* m) {
    auto* job = static_cast<tMsgFLInternalCopyFile*>(m);
    tFileRead* source = job->source.Get();
    tFileWrite* destination = job->destination.Get();
    if (!source || !destination) return;
    u32 total = u32(source->Length());
    u32 done = 0;
    auto progress = [&] {
        tMessageRef<tMsgFLCopyFileUpdate> update;
        if (NewMessage(update, destination->FileId(), done, total))
            tMailboxRegistry::Post(job->progressTo, update, kPostTimeoutMs);
    };
    u8 chunk[4];
    while (done < total) {
        // Four bytes at a time while more than four remain, then single bytes: 10 bytes go as 4,
        // 4, 1, 1. done thus meets every multiple of kCopyProgressStep up to the total.
        i32 step = total - done > 4 ? 4 : 1;
        if (source->Read(chunk, step) != step) break;
        destination->Write(chunk, step);
        done += u32(step);
        if (done % kCopyProgressStep == 0) progress();
    }
    // Sent after a short read as well, in which case done is below total. A full copy of 70000
    // bytes reports 32768, 65536 and 70000.
    progress();
    destination->Close();
    source->Close();
    SendFilesChanged();
}
