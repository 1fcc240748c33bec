/*
 * Keeps the device slots and the table of files found on them, and tells subscribers when either
 * changes. CheckDevices drives this: it drops the files of media that went away, mounts what came
 * up, fills the table through AddDeviceFiles and posts notices through Notify. OpenFileForWrite
 * hands each new writer to openWriters_, whose reference keeps it alive after the call. Where both
 * locks are needed, the file-system lock is taken before the server lock. BuildFlashServer has to
 * run before anything calls FlashServer.
 */
#include "storage/flash/flash_server.h"

#include "kernel/global_object.h"
#include "storage/storage_globals.h"

#include "kernel/array.h"
#include "kernel/kernel_lock.h"
#include "kernel/mailbox_registry.h"
#include "kernel/package.h"
#include "kernel/trace.h"
#include "storage/flash/device_factory.h"
#include "storage/flash/file_system_lock.h"
#include "storage/flash/file_write.h"

#include <mutex>

void DeleteWaitNode(void* p) { DeleteObject<tWaitNode>(p); }

// Every text is cleared first, so the fifth, which has no default, does not keep an earlier value.
void tMapFolderList::SetDefaults() {
    for (tString& f : folders) f = tString();
    folders[0] = tString("maps\\");
    folders[1] = tString("maps\\basemaps\\");
    folders[2] = tString("maps\\offroad_roads\\");
    folders[3] = tString("maps\\topo\\");
}

// The texts go out in index order with no count in front, so a reader has to know that there are
// kMapFolders of them.
tSerialize& operator<<(tSerialize& s, const tMapFolderList& list) {
    for (const tString& f : list.folders) s << f;
    return s;
}

tFlashServer::tFlashServer() {
    lowHandlers_[kMsgFLPingDevices] = &tFlashServer::OnPing;
    lowHandlers_[kMsgFLFlushFile] = &tFlashServer::OnQueue;
    lowHandlers_[kMsgFLMassStorageRead] = &tFlashServer::OnMassStorageRead;
    lowHandlers_[kMsgFLMassStorageWrite] = &tFlashServer::OnMassStorageWrite;
    // Request ids are counted from 10000 to index this table: id 10003 would use place 3, and the
    // 26 places cover ids up to 10025.
    requestHandlers_[kMsgFLFormatDevice - 10000] = &tFlashServer::OnQueue;
    requestHandlers_[kMsgFLEraseFile - 10000] = &tFlashServer::OnQueue;
    requestHandlers_[kMsgFLOpenFileForWrite - 10000] = &tFlashServer::OnOpenFileForWrite;
    requestHandlers_[kMsgFLWriteFileData - 10000] = &tFlashServer::OnWriteFileData;
    requestHandlers_[kMsgFLCloseFile - 10000] = &tFlashServer::OnQueue;
    requestHandlers_[kMsgFLRenameFile - 10000] = &tFlashServer::OnQueue;
    requestHandlers_[kMsgFLRenameDevice - 10000] = &tFlashServer::OnQueue;
    requestHandlers_[kMsgFLFormatDeviceBrenmoor - 10000] = &tFlashServer::OnQueue;

    // The server's map folder list starts empty; SetMapFolders fills it.
    u32 types[kFlashSlots];
    int rows = GetSlotTable(types);
    for (int i = 0; i < rows; ++i) {
        tDevice* device = MakeDevice(types[i], u16(i));
        // Stopping at the first failure keeps slots 0 to slotCount_ - 1 filled without gaps, and
        // the loops below dereference slots[s] without a null test because of that. If the third
        // row fails, slotCount_ stays 2 and later rows are not tried.
        if (!device) break;
        slots[i].Assign(device);
        ++slotCount_;
    }
}

tFlashServer::~tFlashServer() {
    // Releasing a writer can close its file, so writers go while the file table and the devices
    // still stand. The queues follow, since a queued copy job holds stream references of its own.
    // The devices are released last.
    openWriters_.Clear();
    workQueue_.Clear();
    waitQueue_.Clear();
    files.Clear();
    for (tDeviceRef& s : slots) s.Reset();
}

// Files ---------------------------------------------------------------------------------

i32 tFlashServer::FindEntry(u32 fileId) const {
    for (u32 i = 0; i < files.Count(); ++i) {
        const tFlashFileEntry* e = files.At(i);
        // Free entries are told apart by their slot, because a cleared entry still carries the id
        // 0xFFFFFFFF, the same value callers get for a file that was not opened.
        if (e->slot >= 0 && e->fileId == fileId) return i32(i);
    }
    return -1;
}

// The three outputs are written on success and left as they were when the id is unknown.
bool tFlashServer::FindFile(u32 fileId, i16* slot, u16* handle, u8* openForWrite) {
    tFileSystemLockGuard fs;
    tMutexGuard server(lock_);
    i32 i = FindEntry(fileId);
    if (i < 0) return false;
    const tFlashFileEntry* e = files.At(u32(i));
    *slot = e->slot;
    *handle = u16(e->handle);
    *openForWrite = e->openForWrite;
    return true;
}

// Gives a null reference for a slot out of range. The returned reference holds the device, so a
// caller can take the file-system lock afterwards.
tDeviceRef tFlashServer::DeviceAt(i16 slot) {
    tDeviceRef device;
    if (slot >= 0 && slot < slotCount_) device = slots[slot];
    return device;
}

// The range is tested before the slot is read. A true result also means the device is present, so
// callers may dereference the slot without further tests.
bool tFlashServer::DeviceReady(i32 slot) const {
    return slot >= 0 && slot < slotCount_ && slots[slot] && slots[slot]->present;
}

// The last entry in use moves into the place; the place it leaves becomes free (slot -1)
// and is taken again by the next file.
void tFlashServer::RemoveEntryAt(u32 index) {
    // With entries A, B, C and index 0, last ends at 2, C is copied over A and place 2 is cleared,
    // leaving C, B. The order of files is not kept, so a loop that removes while walking has to
    // look at the same index again.
    u32 last = files.Count();
    while (last > 0 && files.At(last - 1)->slot < 0) --last;
    if (last == 0) return;
    --last;
    if (index < last) *files.At(index) = *files.At(last);
    *files.At(last) = tFlashFileEntry{};
}

// Reserves a table place, has the device create the file, then completes the entry. On failure the
// table is put back as it was and the outputs keep their "no file" values.
i32 tFlashServer::CreateFileEntry(i16 slot, const tString& name, const tCreateAttributes& attributes,
                                  u32* fileId, u16* handle) {
    *fileId = 0xFFFFFFFF;
    *handle = kNoFileHandle;
    tFileSystemLockGuard fs;
    tMutexGuard server(lock_);
    if (!DeviceReady(slot)) return kFlashBadSlot;
    tDevice& device = *slots[slot];
    u32 index = files.Count();
    bool reused = false;
    for (u32 i = 0; i < files.Count(); ++i) {
        tFlashFileEntry* e = files.At(i);
        bool sameSingleFile = device.deviceType == kDeviceTypeSingleFile && e->slot == slot;
        // A single-file device takes over its own entry and never a free one; other devices take
        // the first free place. If nothing matches, index stays at Count() and the table grows by
        // one.
        if (sameSingleFile || (e->slot < 0 && device.deviceType != kDeviceTypeSingleFile)) {
            index = i;
            reused = true;
            break;
        }
    }
    if (!reused && !files.Touch(index)) return kFlashNoEntry;
    // Kept because a reused place may hold the single-file device's current file, which has to
    // reappear if the creation fails.
    tFlashFileEntry saved = *files.At(index);
    files.At(index)->slot = i16(slot); // reserved while the device creates the file
    files.At(index)->fileId = 0xFFFFFFFE;
    // The id is used up even when the creation fails, so a number is not handed out a second time
    // for another attempt.
    u32 id = nextFileId_++;
    u16 newHandle = kNoFileHandle;
    i32 result = device.CreateFile(id, name, attributes, &newHandle);
    if (result != kDeviceDone) {
        if (reused) *files.At(index) = saved;
        else RemoveEntryAt(index);
        return result;
    }
    *files.At(index) = tFlashFileEntry{id, i16(slot), i16(newHandle), 1};
    // The device is told the id as well, so that the handle on the device and the table entry name
    // the same file.
    device.SetFileId(newHandle, id);
    *fileId = id;
    *handle = newHandle;
    return kFlashDone;
}

void tFlashServer::SetOpenFlag(u32 fileId, u8 open) {
    tFileSystemLockGuard fs;
    tMutexGuard server(lock_);
    i32 i = FindEntry(fileId);
    if (i >= 0) files.At(u32(i))->openForWrite = open;
}

// Checks the device and its room, creates the file through a new writer, then puts the writer in
// the open list under its handle and the mailbox of the client. *fileId stays 0xFFFFFFFF unless
// all of this succeeds.
i32 tFlashServer::OpenFileForWrite(tMailboxId writerMailbox, u16 device, u32 reserveLength, const tString& name,
                                   const tCreateAttributes& attributes, u32* fileId) {
    *fileId = 0xFFFFFFFF;
    {
        tFileSystemLockGuard fs;
        if (!DeviceReady(device)) return kFlashBadSlot;
        if (reserveLength > slots[device]->freeBytes) return kFlashRefused;
    }
    auto* writer = new tFileWrite;
    if (!writer) return kFlashRefused;
    u16 handle = kNoFileHandle;
    i32 result = writer->Create(i16(device), name, attributes, &handle);
    if (result != kFlashDone) {
        // No reference has been counted yet, so the writer is deleted directly instead of being
        // released.
        DeleteFileWriteObject(writer);
        return result;
    }
    // Read before the writer is offered to the list, because a full list releases it and it can no
    // longer be asked.
    u32 id = writer->FileId();
    KernelLock();
    AddRef(writer); // the open-writers list's reference
    KernelUnlock();
    bool listed;
    {
        tMutexGuard server(lock_);
        listed = openWriters_.Add(handle, writerMailbox, writer, &DeleteFileWriteObject);
    }
    if (!listed) {
        // Ten writers are open already: the list released the writer, which closed the
        // new file, empty.
        DbgPrintf("Flash: too many open writers");
        return kFlashRefused;
    }
    *fileId = id;
    return kFlashDone;
}

// Presence ------------------------------------------------------------------------------

void tFlashServer::AddDeviceFiles(i16 slot) {
    tDevice& device = *slots[slot];
    // Callers hold both locks and pass a slot that is in use. Valid handles get fresh ids: with
    // nextFileId_ at 7 and handles 0 and 2 valid, they become files 7 and 8. An id from before a
    // card was pulled therefore does not match after it is mounted again.
    for (u16 h = 0; h < device.fileHandleCount; ++h) {
        if (!device.IsValidFile(h)) continue;
        u32 index = files.Count();
        for (u32 i = 0; i < files.Count(); ++i) {
            if (files.At(i)->slot < 0) {
                index = i;
                break;
            }
        }
        // When the table cannot grow, the files entered so far stay usable and the remaining
        // handles are left out.
        if (!files.Touch(index)) {
            DbgPrintf("Flash: file table full");
            return;
        }
        u32 id = nextFileId_++;
        device.SetFileId(h, id);
        *files.At(index) = tFlashFileEntry{id, slot, i16(h), 0};
    }
}

void tFlashServer::RemoveDeviceFiles(i16 slot, bool notify) {
    bool removed = false;
    for (u32 i = 0; i < files.Count();) {
        // Copied, because RemoveEntryAt overwrites this place while the values are still needed
        // for the writers.
        tFlashFileEntry e = *files.At(i);
        if (e.slot != slot) {
            ++i;
            continue;
        }
        for (u16 w = 0; i16(w) < openWriters_.Count(); ++w) {
            const tSubscriberEntry& entry = openWriters_.At(i16(w));
            auto* writer = static_cast<tFileWrite*>(entry.payload);
            // Handles repeat from device to device, so the file id is compared too; the handle
            // alone could match a writer on another slot.
            if (i16(entry.code) == e.handle && writer && writer->FileId() == e.fileId) openWriters_.RemoveAt(w);
        }
        // The index is not advanced here, since the last entry may have moved into this place and
        // belong to the same slot.
        RemoveEntryAt(i);
        removed = true;
    }
    if (removed) {
        // Done once after the sweep, and skipped when the slot had no files in the table.
        BlockCache().Initialize();
        if (notify) SendFilesChanged();
    }
}

void tFlashServer::Notify(tSubscriberList& list, u16 id, u16 device) {
    for (i16 i = 0; i < list.Count(); ++i) {
        const tSubscriberEntry& e = list.At(i);
        // A new message is made for each subscriber because it carries that subscriber's own code.
        // The caller holds the server lock, which keeps the list steady during the loop.
        tMessageRef<> m;
        u16 code = u16(e.code);
        switch (id) {
        case kMsgFLFlashFilesChanged: m.Assign(new tMsgFLFlashFilesChanged(code)); break;
        case kMsgFLNewDeviceReady: m.Assign(new tMsgFLNewDeviceReady(code, device)); break;
        case kMsgFLDeviceRemoved: m.Assign(new tMsgFLDeviceRemoved(code, device)); break;
        default: break;
        }
        if (m) tMailboxRegistry::Post(e.mailbox, m, kPostTimeoutMs); // a failed post is lost
    }
}

void tFlashServer::SendFilesChanged() {
    // CheckDevices arrives here with this lock already held, so the mutex has to admit its owner
    // again.
    tMutexGuard server(lock_);
    // Remembered so that SubscribeFilesChanged can send the notice at once to a client that comes
    // later.
    filesChangedFlag_ = 1;
    Notify(filesChanged_, kMsgFLFlashFilesChanged, 0);
}

// Works in three passes: take down devices whose medium changed, let the absent ones react to the
// change, then mount those that are there. A swapped card is thus removed and announced anew
// within one call.
void tFlashServer::CheckDevices() {
    tFileSystemLockGuard fs;
    tMutexGuard server(lock_);
    startedFlag_ = 1;
    if (testFlag_) return;
    for (i16 s = 0; s < slotCount_; ++s) {
        tDevice& d = *slots[s];
        if (!d.present) continue;
        u32 media = d.DetectMedia();
        // The identity stored at mount time is compared, so a different card counts as a change
        // even if the slot was never seen empty.
        if (media == mediaIdentity_[s]) continue;
        // The device detaches and its files leave the table before present is cleared and the
        // removal is announced.
        d.OnDetach();
        RemoveDeviceFiles(s, true);
        d.present = 0;
        d.status = 0;
        d.freeBytes = 0;
        Notify(deviceRemoved_, kMsgFLDeviceRemoved, u16(s));
    }
    for (i16 s = 0; s < slotCount_; ++s)
        if (!slots[s]->present) slots[s]->OnMediaChanged();
    bool cameUp = false;
    for (i16 s = 0; s < slotCount_; ++s) {
        tDevice& d = *slots[s];
        if (d.present || !d.IsPresent()) continue;
        d.chartFlag = 0;
        d.Mount();
        // Mount can fail and leave the device absent; it is then tried again at the next check.
        if (!d.present) continue;
        u32 media = d.DetectMedia();
        mediaIdentity_[s] = media;
        if (media != kNoMedia) {
            // Posted before the files are entered, but both locks are still held, so a client that
            // queries the file table at once waits until it is filled.
            Notify(newDevice_, kMsgFLNewDeviceReady, u16(s));
            AddDeviceFiles(s);
            cameUp = true;
        } else {
            mediaIdentity_[s] = 0;
        }
    }
    // Sent once for all devices that came up, whereas removals in the first pass report for each
    // slot that had files.
    if (cameUp) SendFilesChanged();
}

void tFlashServer::FlushDevices() {
    tFileSystemLockGuard fs;
    tMutexGuard server(lock_);
    for (i16 s = 0; s < slotCount_; ++s)
        if (slots[s]->present) slots[s]->Flush();
}

void tFlashServer::PingDevices() {
    // Testing for room first means a full mailbox costs the timer hook neither an allocation nor a
    // post.
    if (tMailboxRegistry::GetMessageCount(mailbox) >= i16(kMailboxCapacity)) return;
    tMessageRef<tMsgFLPingDevices> ping;
    if (NewMessage(ping)) tMailboxRegistry::Post(mailbox, ping, kPostTimeoutMs);
}

// Subscriptions -------------------------------------------------------------------------

void tFlashServer::SubscribeFilesChanged(u16 code, tMailboxId m) {
    tMutexGuard server(lock_);
    filesChanged_.Add(code, m);
    if (filesChangedFlag_) {
        tMessageRef<tMsgFLFlashFilesChanged> notice;
        if (NewMessage(notice, code)) tMailboxRegistry::Post(m, notice, kPostTimeoutMs);
    }
}

// Besides joining the list, the client gets one notice for each device already present. Holding
// both locks keeps CheckDevices out, so a device cannot come up between the two steps and be
// missed or reported twice.
void tFlashServer::SubscribeNewDevice(u16 code, tMailboxId m) {
    tFileSystemLockGuard fs;
    tMutexGuard server(lock_);
    newDevice_.Add(code, m);
    for (i16 s = 0; s < slotCount_; ++s) {
        if (!slots[s]->present) continue;
        tMessageRef<tMsgFLNewDeviceReady> notice;
        if (NewMessage(notice, code, u16(s))) tMailboxRegistry::Post(m, notice, kPostTimeoutMs);
    }
}

// There is no catch-up notice here: the client hears of removals from now on.
void tFlashServer::SubscribeDeviceRemoved(u16 code, tMailboxId m) {
    tMutexGuard server(lock_);
    deviceRemoved_.Add(code, m);
}

void tFlashServer::UnsubscribeFilesChanged(u16 code, tMailboxId m) {
    tMutexGuard server(lock_);
    filesChanged_.Remove(code, m);
}

void tFlashServer::UnsubscribeNewDevice(u16 code, tMailboxId m) {
    tMutexGuard server(lock_);
    newDevice_.Remove(code, m);
}

void tFlashServer::UnsubscribeDeviceRemoved(u16 code, tMailboxId m) {
    tMutexGuard server(lock_);
    deviceRemoved_.Remove(code, m);
}

void tFlashServer::SetTestFlag(u8 on) {
    // Taking this lock waits for a running presence check to finish; later checks return before
    // they touch a device while the flag is set.
    tFileSystemLockGuard fs;
    tMutexGuard server(lock_);
    testFlag_ = on;
}

// Gives true to the first caller and false afterwards. CheckDevices sets the same flag, so the
// answer is also false once a presence check has run.
bool tFlashServer::TestAndSetStarted() {
    tMutexGuard server(lock_);
    bool wasClear = startedFlag_ == 0;
    startedFlag_ = 1;
    return wasClear;
}

void tFlashServer::SetMapFolders(const tMapFolderList& list) {
    tMutexGuard server(lock_);
    for (int i = 0; i < kMapFolders; ++i) mapFolders_.folders[i] = list.folders[i];
}

void tFlashServer::GetMapFolders(tMapFolderList& list) {
    tMutexGuard server(lock_);
    for (int i = 0; i < kMapFolders; ++i) list.folders[i] = mapFolders_.folders[i];
}

// The one server ------------------------------------------------------------------------

namespace {
constinit tFlashServer* gServer = nullptr;
constinit bool gServerDestructorRegistered = false;

void DestroyFlashServer(void*) {
    // The pointer is emptied before the delete, so FlashServer cannot hand out a server that is
    // half destroyed.
    delete __atomic_exchange_n(&gServer, nullptr, __ATOMIC_ACQ_REL);
    gServerDestructorRegistered = false;
}

// Installs a new server; the first one registers the destructor, which takes down
// whichever server stands then (tests replace it).
void InstallServer(tFlashServer* server) {
    __atomic_store_n(&gServer, server, __ATOMIC_RELEASE);
    if (gServerDestructorRegistered) return;
    gServerDestructorRegistered = true;
    RegisterGlobalDestructor("Flash server (tFlashServer)", &DestroyFlashServer, nullptr);
}
} // namespace

void BuildFlashServer() {
    if (__atomic_load_n(&gServer, __ATOMIC_ACQUIRE)) return;
    // The cache comes first because the server uses it whenever files leave the table.
    BuildBlockCache();
    InstallServer(new tFlashServer);
}

// Does not build anything. Without NDEBUG a missing server is reported; with it, the pointer is
// used as it stands.
tFlashServer& FlashServer() {
    tFlashServer* s = __atomic_load_n(&gServer, __ATOMIC_ACQUIRE);
#ifndef NDEBUG
    if (!s) GlobalUsedBeforeBuilt("Flash server (tFlashServer)");
#endif
    return *s;
}

void FlashServerResetForTests() {
    FileSystemLockResetForTests();
    BlockCache();
    tFlashServer* old = __atomic_exchange_n(&gServer, nullptr, __ATOMIC_ACQ_REL);
    // The old devices have to be gone before the instance counters restart, and the new server
    // makes its devices after that, so its numbering starts afresh.
    delete old;
    ResetDeviceInstanceCounters();
    BlockCache().Reset();
    InstallServer(new tFlashServer);
}
