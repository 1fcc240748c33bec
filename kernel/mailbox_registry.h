// The post office: the 100 mailbox slots, posting, and mailbox time-outs.
//
// Posting never waits for room: a full mailbox (kMailboxCapacity messages) refuses the
// post. Posting a request (message id 10000 or more, a tCertifiedMessage) waits for the
// answer in the request's reply mailbox, up to the time-out.
#pragma once

#include "kernel/kernel_results.h"
#include "kernel/mailbox_id.h"
#include "kernel/message.h"
#include "kernel/types.h"

class tMailbox;

inline constexpr u16 kMailboxSlots = 100;
inline constexpr u16 kMailboxCapacity = 500;

class tMailboxRegistry {
public:
    // 0, or 1 when all slots are taken ("Mailbox registry full!"; the mailbox then gets
    // the id {0xFFFF, 0} and no post can reach it).
    static i32 Register(tMailbox* mailbox);
    static void Unregister(tMailbox* mailbox);

    // Messages queued where posts to `id` go; 0 for an id that no mailbox has.
    static i16 GetMessageCount(tMailboxId id);

    // Queues a counted reference to `message` where posts to `target` go. Result 0 or a
    // kernel result code; for requests the answer's wait result. The poster keeps its
    // own reference either way.
    static i32 Post(tMailboxId target, tMessage* message, u32 timeoutMs);
    template <class T>
    static i32 Post(tMailboxId target, const tMessageRef<T>& message, u32 timeoutMs) {
        return Post(target, message.Get(), timeoutMs);
    }

    // True when `id` names a registered mailbox.
    static bool IsRegistered(tMailboxId id);

    static u16 RegisteredCount();
    static u16 PeakCount();
    static tMailboxId LastPostTarget();
    // Mailboxes whose receiver waits with a time-out now.
    static u16 TimeoutListCount();
};

// The 100 ms time-out pass of the timer's KernelTick (inside the interrupt).
void MailboxTimeoutPass();

// Test support.
void MailboxRegistryResetForTests();
// The time-out pass's next error message fails to allocate, as on an exhausted heap.
void FailNextTimeoutMessageForTests();

// Kernel-internal (kernel lock held).
tMailbox* MailboxFromId(tMailboxId id);
void MailboxStartTimeout(tMailbox* mailbox, u32 timeoutMs);
void MailboxCancelTimeout(tMailbox* mailbox);
