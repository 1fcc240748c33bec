/*
 * Starts the packages in table order and then becomes the message loop for those without a task. A
 * row with its own task gets a new tTask; a row with an inline entry runs right here and hands
 * back a slot and handler through its start record. The loop later uses that slot to find the
 * handler, so SetPackageTable must come before InitializationTask.
 */
#include "host/startup/init_task.h"

#include "host/identity/model.h"
#include "kernel/mailbox_registry.h"
#include "kernel/scheduler.h"
#include "kernel/task.h"
#include "kernel/trace.h"

#include <atomic>

namespace {

// The table is kept by pointer, not copied, so the rows must stay valid while the task walks them.
constinit const tPackageRow* gRows = nullptr;
constinit size_t gRowCount = 0;

// Written by the Initialization task while it starts the packages, read by it afterwards.
constinit std::atomic<tMailbox*> gShared{nullptr};
constinit tPackageHandler gHandlers[kMailboxSlots] = {};

void StartOwnTask(const tPackageRow& row) {
    tTask* task = new tTask(u8(row.priority), row.taskEntry, nullptr, row.stackBytes, row.name);
    if (!task) {
        DbgPrintf("Package %s: no memory for its task", row.name);
        return;
    }
    if (!task->hasThread) {
        DbgPrintf("Package %s: its task could not start", row.name);
        return; // never made ready
    }
    MakeTaskReady(task); // only a higher priority (the ComponentServer) runs at once
}

void RunInlineEntry(const tPackageRow& row) {
    // The shared mailbox is made by the first inline row and reused by later ones; if every row
    // has its own task, it stays null.
    tMailbox* shared = gShared.load();
    if (!shared) {
        shared = new tMailbox;
        if (!shared) {
            DbgPrintf("Package %s: no memory for the shared mailbox", row.name);
            return;
        }
        gShared.store(shared);
    }
    tPackageStartRecord record;
    record.sharedMailbox = shared;
    row.inlineEntry(record);
    if (record.slot == kNoMailboxSlot) return; // registered no mailbox (MenuServer)
    // Guards the index into gHandlers, since the slot was filled in by the package's entry.
    if (record.slot >= kMailboxSlots) {
        DbgPrintf("Package %s: bad mailbox slot %u", row.name, unsigned(record.slot));
        return;
    }
    gHandlers[record.slot] = record.handler;
}

} // namespace

void SetPackageTable(const tPackageRow* rows, size_t count) {
    gRows = rows;
    gRowCount = count;
}

void InitializationTask() {
    // Comes before the first row, so each package starts with the model already selected.
    SelectProductModel();
    for (size_t i = 0; i < gRowCount; ++i) {
        const tPackageRow& row = gRows[i];
        if (row.HasOwnTask()) {
            StartOwnTask(row);
        } else if (row.inlineEntry) {
            RunInlineEntry(row);
        }
    }
    tMailbox* shared = gShared.load();
    if (!shared) return; // every package has a task: nothing to serve
    TaskLoopHook(-1);
    while (true) {
        tMessageRef<> message;
        // A failed or empty receive just waits again; the loop has no exit.
        if (shared->Receive(kWaitForever, message) != 0 || !message) continue;
        // All these messages arrive in one mailbox, so the slot they were posted to tells the
        // packages apart: one posted to slot 7 goes to gHandlers[7].
        u16 slot = message->postedToSlot;
        tPackageHandler handler = slot < kMailboxSlots ? gHandlers[slot] : nullptr;
        if (handler) handler(message); // a message for a slot without a handler is released
    }
}

tMailbox* SharedPackageMailbox() { return gShared.load(); }

tPackageHandler PackageHandlerForSlot(u16 slot) { return slot < kMailboxSlots ? gHandlers[slot] : nullptr; }

// Only the references are dropped: the mailbox is not deleted here, and the package table stays
// set.
void InitializationResetForTests() {
    gShared.store(nullptr);
    for (tPackageHandler& h : gHandlers) h = nullptr;
}
