// A task's mailbox: a queue of counted messages, registered with the post office under
// a tMailboxId from construction to destruction. One task at a time may wait on it.
#pragma once

#include "kernel/heap_object.h"
#include "kernel/mailbox_id.h"
#include "kernel/message.h"
#include "kernel/message_queue.h"
#include "kernel/types.h"

class tTask;

// Receive time-out meaning "wait for ever".
inline constexpr u32 kWaitForever = 0xFFFFFFFF;

class tMailbox : public tHeapObject {
public:
    tMailbox();
    ~tMailbox();
    tMailbox(const tMailbox&) = delete;
    tMailbox& operator=(const tMailbox&) = delete;

    // Re-registers under a new id (new sequence, usually a new slot) with an empty queue,
    // so that late posts to the old id are refused.
    void Reset();
    // Posts to this mailbox go to `id` from now on, when `id` is registered.
    void RedirectTo(tMailboxId id);

    // Waits until a message is queued (it stays queued for Poll): 0, or 10002 when the
    // time-out (ms, kWaitForever for none) passed first. Refused inside interrupts.
    i32 Receive(u32 timeoutMs);
    // Receive, then Poll into `out`.
    i32 Receive(u32 timeoutMs, tMessageRef<>& out);
    // Takes the first message without waiting: 0, or 10100 when the queue is empty.
    i32 Poll(tMessageRef<>& out);

    tMailboxId Id() const { return ownId; }
    u16 Count() const { return queue.Count(); }

    // Kernel-owned fields (kernel lock).
    tMailboxId ownId = kNoMailbox;
    tTask* waiter = nullptr;
    tMessageQueue queue;
    u16 timeoutTicks = 0xFFFF; // scheduler ticks left for the waiter; 0xFFFF: none
    tMailboxId redirect = kNoMailbox;
};
