/*
 * Connects a client object to its package's mailbox through a lookup function installed at run
 * time, and carries out its requests. The constructor resolves the mailbox once, so an object
 * built before the hook is set stays unavailable. RequestCore posts with the object's own reply
 * mailbox as return address, then takes the answer from there and checks it.
 */
#include "kernel/package.h"

#include "kernel/interrupt.h"
#include "kernel/mailbox_registry.h"

#include <atomic>

namespace {
constinit std::atomic<tComponentLookup> gLookup{nullptr};
} // namespace

void SetComponentLookupHook(tComponentLookup lookup) { gLookup.store(lookup); }

tPackage::tPackage(u32 id) : packageId(id), replyMailboxId(replyMailbox.Id()) {
    tComponentLookup lookup = gLookup.load();
    tMailboxId found = kNoMailbox;
    if (lookup && lookup(id, &found)) {
        packageMailbox = found;
    } else {
        packageMailbox = kNoMailbox;
        unavailable = 1;
    }
}

i32 tPackage::RequestCore(tCertifiedMessage* request, u16 answerId, tMessageRef<>& answer,
                          u32 timeoutMs) {
    if (IsInInterrupt()) {
        ReportKernelMisuse("request inside an interrupt");
        return kReplyMailboxGone;
    }
    if (!request) return kNoSuchMailbox;
    request->replyTo = replyMailboxId;
    i32 result = tMailboxRegistry::Post(packageMailbox, request, timeoutMs);
    if (result == kKernelDone) {
        if (replyMailbox.Poll(answer) != kKernelDone) result = kMailboxEmpty;
        else if (answer->packageId != packageId || answer->messageId != answerId)
            result = kWrongAnswer;
    }
    if (result != kKernelDone) {
        // Reset gives the mailbox a new id, so the copy that goes into replyTo must be read again.
        replyMailbox.Reset();
        replyMailboxId = replyMailbox.Id();
    }
    return result;
}
