// tFlashServer: the one object behind the Flash package. It holds the device slots, the
// table of files found on them, the worker's job queue, the writers waiting for room,
// the subscriber lists and the locks.
//
// Locks: the file-system lock (file_system_lock.h) serialises every device call, file
// table change and cache access; the server lock guards the queues, the subscriber
// lists, the flags and the file-table entries. Where both are taken, the file-system
// lock comes first and is released last. The worker never holds the server lock while
// it runs a job.
#pragma once

#include "kernel/event_flags.h"
#include "kernel/growable_array.h"
#include "kernel/mailbox_id.h"
#include "kernel/message.h"
#include "kernel/message_queue.h"
#include "kernel/mutex.h"
#include "kernel/subscriber_list.h"
#include "lib/text/string.h"
#include "storage/flash/device.h"
#include "storage/flash/file_read.h"
#include "storage/flash/flash_cache.h"
#include "storage/flash/flash_messages.h"
#include "storage/flash/slot_table.h"

class tFileWrite;

inline constexpr i16 kFlashSubscriberCapacity = 10;
inline constexpr int kMapFolders = 5;
// A data write waits for room while the work queue holds this many jobs or more.
inline constexpr u16 kWorkQueueRoom = 5;

// Flash result codes.
enum : i32 {
    kFlashDone = 0,
    kFlashRefused = 1, // device absent, file open, no room
    kFlashNoSuchFile = 2,
    kFlashWrongReply = 3,
    kFlashBadSlot = 4,
    kFlashNoEntry = 6,
};

struct tFlashFileEntry {
    u32 fileId = 0xFFFFFFFF;
    i16 slot = -1; // -1: free entry
    i16 handle = 0;
    u8 openForWrite = 0;
};

// A writer waiting for room in the work queue.
class tWaitNode;
void DeleteWaitNode(void* p);
class tWaitNode : public tHeapObject {
public:
    tWaitNode(tMailboxId mailbox, u32 fileId) : mailbox(mailbox), fileId(fileId) {}
    tMailboxId mailbox;
    u32 fileId;
    tCountedRef<tWaitNode, &DeleteWaitNode> previous;
    tCountedRef<tWaitNode, &DeleteWaitNode> next;
};
using tWaitQueue = tQueue<tWaitNode, &DeleteWaitNode>;

// The map folder list: five texts, the first four the chart folders of a card.
struct tMapFolderList {
    tString folders[kMapFolders];
    void SetDefaults();
};
tSerialize& operator<<(tSerialize& s, const tMapFolderList& list);

class tFlashServer {
public:
    tFlashServer();
    ~tFlashServer();
    tFlashServer(const tFlashServer&) = delete;
    tFlashServer& operator=(const tFlashServer&) = delete;

    // Tasks ---------------------------------------------------------------------------
    // One message of the Flash mailbox (the Flash task's dispatch).
    void Dispatch(tMessage* message);
    // The worker: waits for jobs and runs them, for ever.
    void WorkerLoop();
    // Runs every queued job (the worker's inner loop); false when none was queued.
    bool RunQueuedJobs();
    // Timer hook (inside the interrupt): posts a ping when the mailbox has room.
    void PingDevices();

    // Device presence -----------------------------------------------------------------
    void CheckDevices();
    void AddDeviceFiles(i16 slot);
    void RemoveDeviceFiles(i16 slot, bool notify);
    void SendFilesChanged();
    void FlushDevices();

    // Files (for the streams and the interface) ---------------------------------------
    // Under the file-system lock: where a file lives; false when it is not in the table.
    bool FindFile(u32 fileId, i16* slot, u16* handle, u8* openForWrite);
    // The device of a slot (null when out of range).
    tDeviceRef DeviceAt(i16 slot);
    i32 CreateFileEntry(i16 slot, const tString& name, const tCreateAttributes& attributes,
                        u32* fileId, u16* handle);
    void SetOpenFlag(u32 fileId, u8 open);
    i32 OpenFileForWrite(tMailboxId writerMailbox, u16 device, u32 reserveLength,
                         const tString& name, const tCreateAttributes& attributes, u32* fileId);

    // Subscriptions -------------------------------------------------------------------
    void SubscribeFilesChanged(u16 code, tMailboxId mailbox);
    void SubscribeNewDevice(u16 code, tMailboxId mailbox);
    void SubscribeDeviceRemoved(u16 code, tMailboxId mailbox);
    void UnsubscribeFilesChanged(u16 code, tMailboxId mailbox);
    void UnsubscribeNewDevice(u16 code, tMailboxId mailbox);
    void UnsubscribeDeviceRemoved(u16 code, tMailboxId mailbox);

    // Queues the job for the worker and wakes it.
    void QueueJob(tMessage* message);

    void SetTestFlag(u8 on);
    bool TestAndSetStarted();
    void SetMapFolders(const tMapFolderList& list);
    void GetMapFolders(tMapFolderList& list);
    i32 SlotCount() const { return slotCount_; }
    u16 WorkQueueCount() const { return workQueue_.Count(); }
    u16 WaitQueueCount() const { return waitQueue_.Count(); }
    i16 OpenWriterCount() const { return openWriters_.Count(); }

    tMutex& Lock() { return lock_; }

    // Queries (tInterfaceFlash) run under the locks with these fields.
    tDeviceRef slots[kFlashSlots];
    tGrowableArray<tFlashFileEntry> files;
    tMailboxId mailbox = kNoMailbox;

private:
    friend class tInterfaceFlash;
    using tHandler = void (tFlashServer::*)(tMessage* message);

    // Flash task handlers.
    void OnPing(tMessage* m);
    void OnQueue(tMessage* m);
    void OnMassStorageRead(tMessage* m);
    void OnMassStorageWrite(tMessage* m);
    void OnOpenFileForWrite(tMessage* m);
    void OnWriteFileData(tMessage* m);

    // Worker jobs.
    void RunJob(tMessage* m);
    void JobFlush(tMessage* m);
    void JobFormat(tMessage* m, bool unitLayout);
    void JobErase(tMessage* m);
    void JobWrite(tMessage* m);
    void JobClose(tMessage* m);
    void JobRenameFile(tMessage* m);
    void JobRenameDevice(tMessage* m);
    void JobCopy(tMessage* m);
    void ReleaseWaitingWriters();

    // Helpers (callers hold what each says).
    i32 FindEntry(u32 fileId) const; // index in files, or -1 (file-system lock)
    bool DeviceReady(i32 slot) const;
    void RemoveEntryAt(u32 index);
    void Notify(tSubscriberList& list, u16 id, u16 device);
    void MarkFailed(u32 fileId);
    bool TakeFailed(u32 fileId, bool forget);
    i32 FindWriter(u32 fileId) const; // index in openWriters_, or -1 (server lock)
    void Reply(tMessage* request, tMessage* answer);

    tHandler lowHandlers_[42] = {};
    tHandler requestHandlers_[26] = {};

    i32 slotCount_ = 0;
    u32 mediaIdentity_[kFlashSlots] = {};
    tMapFolderList mapFolders_;
    u32 nextFileId_ = 0;
    tEventFlags workEvent_{1};
    tMessageQueue workQueue_;
    tWaitQueue waitQueue_;
    tMutex lock_;
    tSubscriberList filesChanged_{kFlashSubscriberCapacity};
    tSubscriberList newDevice_{kFlashSubscriberCapacity};
    tSubscriberList deviceRemoved_{kFlashSubscriberCapacity};
    tSubscriberList openWriters_{kFlashSubscriberCapacity};
    tGrowableArray<u32> failedFiles_;
    u8 testFlag_ = 0;
    u8 filesChangedFlag_ = 0;
    u8 startedFlag_ = 0;
};

// The one server, built at first use.
tFlashServer& FlashServer();
// Test support: drops the server (with its devices) so that the next use builds a new
// one from the slot table; also frees the file-system lock.
void FlashServerResetForTests();
