/*
 * Runs overlay layout exports and imports one at a time on a task of their own. A client call
 * wraps its argument in a message and posts it to the mailbox whose id the task published in
 * g_mailbox. The task loop receives it, and RunJob does the transfer between a begin and an end
 * broadcast. The outcome goes to g_lastResult, which holds the latest finished job and not one
 * result per request.
 */
#include "services/overlay/overlay_data_task.h"

#include "kernel/mailbox.h"
#include "kernel/mailbox_registry.h"
#include "kernel/package.h"
#include "kernel/task.h"
#include "kernel/trace.h"
#include "services/event_generator/event_generator_server.h"
#include "services/overlay/overlay_transfer.h"

#include <atomic>

namespace {

// The message family of the task's jobs (it has no package id of its own).
constexpr u32 kOverlayDataMessages = 0x4F564C44;
enum : u16 { kMsgODExport = 1, kMsgODImport = 2 };

class tMsgODExport : public tMessage {
public:
    explicit tMsgODExport(const tString& path = tString()) : tMessage(kOverlayDataMessages, kMsgODExport), path(path) {}
    tString path;
};

class tMsgODImport : public tMessage {
public:
    explicit tMsgODImport(u32 fileId = 0xFFFFFFFF) : tMessage(kOverlayDataMessages, kMsgODImport), fileId(fileId) {}
    u32 fileId;
};

constexpr u32 kNoMailboxWord = 0xFFFFFFFF;
constinit std::atomic<u32> g_mailbox{kNoMailboxWord};
constinit std::atomic<u32> g_lastResult{kOverlayJobNone};

// Slot and sequence share one word so that a single atomic load gives a matching pair: slot 3 with
// sequence 2 packs to 0x00020003.
u32 Pack(tMailboxId id) { return u32(id.slot) | u32(id.sequence) << 16; }
tMailboxId Unpack(u32 word) { return {u16(word), u16(word >> 16)}; }

template <class T>
bool Post(tMessageRef<T>& message) {
    const u32 word = g_mailbox.load();
    if (word == kNoMailboxWord || !message) return false;
    return tMailboxRegistry::Post(Unpack(word), message, kPostTimeoutMs) == 0;
}

void Broadcast(u32 eventId) { EventGenerator().BroadcastEvent(eventId); }

void RunJob(const tMessage& message) {
    if (message.packageId != kOverlayDataMessages) return;
    bool ok = false;
    if (message.messageId == kMsgODExport) {
        Broadcast(kEventOverlayExportBegins);
        char path[260];
        static_cast<const tMsgODExport&>(message).path.ToUtf8(path, i32(sizeof path));
        ok = ExportOverlayLayout(path);
        // Stored before the end broadcast, so a listener that reacts to the event by reading
        // LastResult finds this job's outcome.
        g_lastResult = ok ? kOverlayJobDone : kOverlayJobFailed;
        Broadcast(kEventOverlayExportEnded);
    } else if (message.messageId == kMsgODImport) {
        Broadcast(kEventOverlayImportBegins);
        ok = ImportOverlayLayoutFile(static_cast<const tMsgODImport&>(message).fileId);
        g_lastResult = ok ? kOverlayJobDone : kOverlayJobFailed;
        Broadcast(kEventOverlayImportEnded);
    }
}

} // namespace

bool tPackageOverlayData::Export(const tString& path) {
    tMessageRef<tMsgODExport> message;
    return NewMessage(message, path) && Post(message);
}

bool tPackageOverlayData::Import(u32 fileId) {
    tMessageRef<tMsgODImport> message;
    return NewMessage(message, fileId) && Post(message);
}

tOverlayJobResult tPackageOverlayData::LastResult() { return tOverlayJobResult(g_lastResult.load()); }

void OverlayDataTask() {
    tMailbox* mailbox = new tMailbox;
    if (!mailbox) {
        DbgPrintf("No memory for the Overlay Data mailbox");
        // Without its own mailbox the task parks here for good. g_mailbox is left unset, so it
        // still holds kNoMailboxWord after a start or reset and client calls return false.
        tMailbox idle;
        for (;;) idle.Receive(kWaitForever);
    }
    // Published once the mailbox exists; from here on client posts can reach it.
    g_mailbox = Pack(mailbox->Id());
    TaskLoopHook(-1);
    for (;;) {
        tMessageRef<> message;
        if (mailbox->Receive(kWaitForever, message) != 0 || !message) continue;
        RunJob(*message);
    }
}

void ResetOverlayDataTask() {
    g_mailbox = kNoMailboxWord;
    g_lastResult = kOverlayJobNone;
}
