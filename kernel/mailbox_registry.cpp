/*
 * Keeps the table of mailbox slots and carries messages from posters to waiting tasks. An id
 * reaches a mailbox only while both slot and sequence match. Post resolves the target, queues the
 * message and readies the waiter; for a request it then waits on the reply mailbox. Waits with a
 * time-out also stand in a list of slots that MailboxTimeoutPass counts down. Whichever comes
 * first, post or time-out, takes the slot off that list and clears the waiter.
 */
#include "kernel/mailbox_registry.h"

#include "kernel/interrupt.h"
#include "kernel/kernel_lock.h"
#include "kernel/mailbox.h"
#include "kernel/scheduler.h"
#include "kernel/trace.h"

#include <atomic>

namespace {

struct tSlot {
    tMailbox* mailbox = nullptr;
    u16 sequence = 0;
};

// The post office's state, guarded by the kernel lock.
struct tPostOffice {
    // The slot the next registration takes, or kNoMailboxSlot when the table is full.
    u16 nextFree = 0;
    tSlot slots[kMailboxSlots];
    u16 timeoutCount = 0;
    // Only the first timeoutCount entries count, and no slot appears twice.
    u16 timeoutSlots[kMailboxSlots] = {};
    u16 sequenceCounter = 0;
    tMailboxId lastPostTarget = kNoMailbox;
    u16 registered = 0;
    u16 peak = 0;
};

constinit tPostOffice gOffice;
constinit u16 gPostNesting = 0;
constinit bool gMailboxFullReported = false;
constinit std::atomic<bool> gFailTimeoutMessage{false};

tMailbox* SlotMailbox(tMailboxId id) {
    if (id.slot >= kMailboxSlots) return nullptr;
    const tSlot& s = gOffice.slots[id.slot];
    if (!s.mailbox || s.sequence != id.sequence) return nullptr;
    return s.mailbox;
}

// Where posts to `id` go: the mailbox registered under `id`, or the one it redirects to.
// A stale id, or a redirect to a stale id, reaches nothing.
tMailbox* Destination(tMailboxId id) {
    tMailbox* box = SlotMailbox(id);
    if (!box || box->redirect == box->ownId) return box;
    // One hop only: with A redirected to B and B to C, a post to A lands in B.
    return SlotMailbox(box->redirect);
}

void TimeoutListRemove(u16 slot) {
    for (u16 i = 0; i < gOffice.timeoutCount; ++i) {
        if (gOffice.timeoutSlots[i] != slot) continue;
        // Moving the later entries down keeps their order, so MailboxTimeoutPass can go on at the
        // same index after a removal.
        for (u16 j = i + 1; j < gOffice.timeoutCount; ++j)
            gOffice.timeoutSlots[j - 1] = gOffice.timeoutSlots[j];
        --gOffice.timeoutCount;
        return;
    }
}

void TimeoutListAdd(u16 slot) {
    for (u16 i = 0; i < gOffice.timeoutCount; ++i)
        if (gOffice.timeoutSlots[i] == slot) return;
    if (gOffice.timeoutCount < kMailboxSlots) gOffice.timeoutSlots[gOffice.timeoutCount++] = slot;
}

} // namespace

tMailbox* MailboxFromId(tMailboxId id) { return SlotMailbox(id); }

void MailboxStartTimeout(tMailbox* box, u32 timeoutMs) {
    if (box->ownId.slot >= kMailboxSlots) return;
    // At least one tick (0 would read as "none running"), at most 0xFFFE.
    u32 ticks = timeoutMs / 100;
    // 250 ms gives 2 ticks; 50 ms gives 0 and is raised to 1.
    if (ticks < 1) ticks = 1;
    // 0xFFFF means no time-out, so the longest wait is 65534 ticks, about 109 minutes.
    if (ticks > 0xFFFE) ticks = 0xFFFE;
    box->timeoutTicks = u16(ticks);
    TimeoutListAdd(box->ownId.slot);
}

void MailboxCancelTimeout(tMailbox* box) {
    box->timeoutTicks = 0xFFFF;
    if (box->ownId.slot < kMailboxSlots) TimeoutListRemove(box->ownId.slot);
}

i32 tMailboxRegistry::Register(tMailbox* box) {
    tKernelLockGuard lock;
    // Counted even when no slot is free, because Unregister subtracts one in either case.
    ++gOffice.registered;
    if (gOffice.registered > gOffice.peak) gOffice.peak = gOffice.registered;
    if (gOffice.nextFree == kNoMailboxSlot) {
        DbgPrintf("Mailbox registry full!");
        box->ownId = box->redirect = kNoMailbox;
        return 1;
    }
    u16 slot = gOffice.nextFree;
    tMailboxId id{slot, gOffice.sequenceCounter};
    gOffice.slots[slot] = {box, id.sequence};
    box->ownId = box->redirect = id;
    gOffice.nextFree = kNoMailboxSlot;
    // The search starts behind the slot just taken and wraps round: after slot 98 it tries 99,
    // then 0, 1 and on up to 97. If all are taken, nextFree stays at kNoMailboxSlot.
    for (u16 k = 1; k < kMailboxSlots; ++k) {
        u16 s = u16((slot + k) % kMailboxSlots);
        if (!gOffice.slots[s].mailbox) {
            gOffice.nextFree = s;
            break;
        }
    }
    ++gOffice.sequenceCounter;
    return 0;
}

void tMailboxRegistry::Unregister(tMailbox* box) {
    tKernelLockGuard lock;
    --gOffice.registered;
    tMailboxId id = box->ownId;
    // A mailbox whose registration failed owns no slot and frees none.
    if (SlotMailbox(id) == box) {
        // Finds the list entry through ownId, so it must run before the id is cleared below.
        MailboxCancelTimeout(box);
        gOffice.slots[id.slot] = {};
        // Needed only after a full table; otherwise the free slot already chosen stays next.
        if (gOffice.nextFree == kNoMailboxSlot) gOffice.nextFree = id.slot;
    }
    box->ownId = box->redirect = kNoMailbox;
}

i16 tMailboxRegistry::GetMessageCount(tMailboxId id) {
    tKernelLockGuard lock;
    tMailbox* box = Destination(id);
    return box ? i16(box->queue.Count()) : 0;
}

bool tMailboxRegistry::IsRegistered(tMailboxId id) {
    tKernelLockGuard lock;
    return SlotMailbox(id) != nullptr;
}

i32 tMailboxRegistry::Post(tMailboxId target, tMessage* message, u32 timeoutMs) {
    if (!message) return kNoSuchMailbox;
    bool request = message->IsRequest();
    // A request ends in a blocking wait, so it is refused here before anything is queued.
    if (request && IsInInterrupt()) {
        ReportKernelMisuse("request posted inside an interrupt");
        return kReplyMailboxGone;
    }
    KernelLock();
    ++gPostNesting;
    tMailbox* replyBox = nullptr;
    if (request) {
        // Only a certified message names a reply mailbox.
        if (message->IsCertified())
            replyBox = SlotMailbox(static_cast<tCertifiedMessage*>(message)->replyTo);
        // Checked before queuing, so a request whose answer has nowhere to go never reaches the
        // target.
        if (!replyBox) {
            --gPostNesting;
            KernelUnlock();
            return kReplyMailboxGone;
        }
    }
    gOffice.lastPostTarget = target;
    i32 result = kKernelDone;
    tMailbox* box = Destination(target);
    if (!box) {
        result = kNoSuchMailbox;
    } else if (box->queue.Count() >= kMailboxCapacity) {
        result = kMailboxFull;
        // Reported once only, until the test reset clears the flag.
        if (!gMailboxFullReported) {
            gMailboxFullReported = true;
            DbgPrintf("Mailbox full - %i", int(target.slot));
        }
    } else {
        // Mail ends the wait, so the time-out pass must no longer count this mailbox down.
        MailboxCancelTimeout(box);
        message->postedToSlot = target.slot;
        box->queue.Push(message);
        if (tTask* waiting = box->waiter) {
            // Cleared first, so that a second post before the task runs does not ready it again.
            box->waiter = nullptr;
            ReadyBlockedTask(waiting);
        }
    }
    // Only the outermost post reschedules, and there Reschedule takes the place of KernelUnlock.
    if (--gPostNesting == 0) Reschedule();
    else KernelUnlock();
    // Runs after the lock level is given up, since Receive refuses to block under the kernel lock.
    // An answer already queued makes it return at once.
    if (result == kKernelDone && request) result = replyBox->Receive(timeoutMs);
    return result;
}

u16 tMailboxRegistry::RegisteredCount() {
    tKernelLockGuard lock;
    return gOffice.registered;
}

u16 tMailboxRegistry::PeakCount() {
    tKernelLockGuard lock;
    return gOffice.peak;
}

tMailboxId tMailboxRegistry::LastPostTarget() {
    tKernelLockGuard lock;
    return gOffice.lastPostTarget;
}

u16 tMailboxRegistry::TimeoutListCount() {
    tKernelLockGuard lock;
    return gOffice.timeoutCount;
}

void MailboxTimeoutPass() {
    KernelLock();
    for (u16 i = 0; i < gOffice.timeoutCount;) {
        u16 slot = gOffice.timeoutSlots[i];
        tMailbox* box = gOffice.slots[slot].mailbox;
        if (!box || box->timeoutTicks == 0xFFFF) {
            TimeoutListRemove(slot);
            continue;
        }
        // A wait of 2 ticks goes to 1 on the first pass and ends on the second.
        if (--box->timeoutTicks != 0) {
            ++i;
            continue;
        }
        MailboxCancelTimeout(box); // leaves the list: the same index now holds the next slot
        DbgPrintf("Timeout waiting for mail %i", int(slot));
        // The waiter is readied even without an error message; Receive then finds an empty queue
        // and returns kNoMailInTime itself.
        if (box->queue.Count() < kMailboxCapacity && !gFailTimeoutMessage.exchange(false)) {
            tMessageRef<tMessageError> error;
            if (NewMessage(error, kNoMailInTime)) box->queue.Push(error.Get());
        }
        if (tTask* waiting = box->waiter) {
            box->waiter = nullptr;
            DbgPrintf("Timeout waiting for mail (%s)", GetTaskName(waiting));
            ReadyBlockedTask(waiting);
        }
    }
    KernelUnlock();
}

void MailboxRegistryResetForTests() {
    tKernelLockGuard lock;
    // Clears the table only; mailboxes still alive keep the ownId they had.
    gOffice = tPostOffice{};
    gPostNesting = 0;
    gMailboxFullReported = false;
    gFailTimeoutMessage.store(false);
}

void FailNextTimeoutMessageForTests() { gFailTimeoutMessage.store(true); }
