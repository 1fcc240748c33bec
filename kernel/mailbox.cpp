/*
 * Ties a mailbox's life to its registry entry and lets a task sleep until mail arrives. Receive
 * only waits and leaves ordinary mail queued; Poll takes it out. The sleeper is woken by
 * tMailboxRegistry::Post or MailboxTimeoutPass, and both clear waiter before doing so.
 */
#include "kernel/mailbox.h"

#include "kernel/interrupt.h"
#include "kernel/kernel_lock.h"
#include "kernel/kernel_results.h"
#include "kernel/mailbox_registry.h"
#include "kernel/scheduler.h"

tMailbox::tMailbox() { tMailboxRegistry::Register(this); }

tMailbox::~tMailbox() {
    // Unregistered first, so no post can find the mailbox while its queue is emptied.
    tMailboxRegistry::Unregister(this);
    tKernelLockGuard lock;
    queue.Clear();
}

void tMailbox::Reset() {
    tMailboxRegistry::Unregister(this);
    {
        tKernelLockGuard lock;
        timeoutTicks = 0xFFFF;
        queue.Clear();
    }
    tMailboxRegistry::Register(this);
}

void tMailbox::RedirectTo(tMailboxId id) {
    tKernelLockGuard lock;
    // If either mailbox is not registered, the old redirect stays.
    if (ownId.slot < kMailboxSlots && MailboxFromId(id)) redirect = id;
}

i32 tMailbox::Receive(u32 timeoutMs) {
    if (IsInInterrupt()) {
        ReportKernelMisuse("Receive inside an interrupt");
        return kNoMailInTime;
    }
    KernelLock();
    if (!queue.IsEmpty()) {
        KernelUnlock();
        return kKernelDone;
    }
    if (!CanBlockCurrentTask()) {
        KernelUnlock();
        ReportKernelMisuse("Receive outside the running task or under the kernel lock");
        return kNoMailInTime;
    }
    if (timeoutMs != kWaitForever) MailboxStartTimeout(this, timeoutMs);
    // Set under the same lock hold that found the queue empty, so no post can slip in between and
    // miss the waiter.
    waiter = CurrentTask();
    BlockCurrentTask(kWaitForMail);

    KernelLock();
    i32 result = kKernelDone;
    tMessageRef<> error;
    if (queue.IsEmpty()) {
        // Woken without mail: the time-out's error message could not be allocated.
        result = kNoMailInTime;
    } else if (IsErrorMessage(queue.First())) {
        queue.Pop(error);
        result = static_cast<tMessageError*>(error.Get())->errorCode;
    }
    KernelUnlock();
    return result;
}

i32 tMailbox::Receive(u32 timeoutMs, tMessageRef<>& out) {
    i32 result = Receive(timeoutMs);
    if (result != kKernelDone) {
        out.Reset();
        return result;
    }
    return Poll(out);
}

i32 tMailbox::Poll(tMessageRef<>& out) {
    tKernelLockGuard lock;
    queue.Pop(out);
    return out ? kKernelDone : kMailboxEmpty;
}
