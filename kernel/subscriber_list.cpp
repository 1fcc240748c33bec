/*
 * Keeps subscriptions in a fixed array whose slots below count_ are in use. Add and AddAny fill
 * the slot at count_. Every removal goes through RemoveAt, which closes the gap with the last
 * entry and resets the slot that falls free.
 */
#include "kernel/subscriber_list.h"

#include "kernel/kernel_lock.h"

namespace {

void ReleasePayload(void* payload, tDeleter deleter) {
    if (!payload) return;
    KernelLock();
    // ReleaseRef also gives back the lock level taken above, which is why AssignPayload unlocks by
    // itself only when there is no old payload.
    ReleaseRef(payload, deleter ? deleter : DeletePlainBlock);
}

// Counted assignment of one entry's payload to another.
void AssignPayload(tSubscriberEntry& to, const tSubscriberEntry& from) {
    if (to.payload == from.payload) return;
    KernelLock();
    AddRef(from.payload);
    void* old = to.payload;
    tDeleter oldDeleter = to.payloadDeleter;
    to.payload = from.payload;
    to.payloadDeleter = from.payloadDeleter;
    if (old) {
        ReleaseRef(old, oldDeleter ? oldDeleter : DeletePlainBlock);
    } else {
        KernelUnlock();
    }
}

} // namespace

tSubscriberList::tSubscriberList(i16 capacity) : capacity_(capacity > 0 ? capacity : 0) {
    // A failed allocation leaves a list that refuses every entry.
    if (capacity_ > 0 && !entries_.Allocate(u32(capacity_))) capacity_ = 0;
}

tSubscriberList::~tSubscriberList() { Clear(); }

bool tSubscriberList::Add(u32 code, tMailboxId mailbox, void* payload, tDeleter payloadDeleter) {
    if (count_ >= capacity_) {
        ReleasePayload(payload, payloadDeleter);
        return false;
    }
    tSubscriberEntry& e = *entries_.At(u32(count_));
    e.code = code;
    e.mailbox = mailbox;
    // The caller's reference becomes the entry's.
    ReleasePayload(e.payload, e.payloadDeleter);
    e.payload = payload;
    e.payloadDeleter = payloadDeleter;
    ++count_;
    return true;
}

bool tSubscriberList::AddAny(tMailboxId mailbox) {
    if (count_ >= capacity_) return false;
    // The payload fields are left alone: RemoveAt resets each slot it frees, so the slot at count_
    // holds no payload.
    tSubscriberEntry& e = *entries_.At(u32(count_));
    e.code = kAnySubscriberCode;
    e.mailbox = mailbox;
    ++count_;
    return true;
}

// With entries A, B, C and index 0, C moves to slot 0, slot 2 is reset and index becomes 65535;
// the loop's increment makes it 0, so C is looked at next.
void tSubscriberList::RemoveAt(u16& index) {
    if (i32(index) >= count_) return;
    --count_;
    tSubscriberEntry& gap = *entries_.At(index);
    tSubscriberEntry& last = *entries_.At(u32(count_));
    if (&gap != &last) {
        gap.code = last.code;
        gap.mailbox = last.mailbox;
        // The moved payload gains a reference for its new slot, and the release below drops the
        // one of its old slot, so its count ends as it began.
        AssignPayload(gap, last);
    }
    ReleasePayload(last.payload, last.payloadDeleter);
    last = tSubscriberEntry{};
    --index; // wraps below 0 on purpose: the caller's increment brings it back
}

bool tSubscriberList::Remove(u32 code, tMailboxId mailbox) {
    for (u16 i = 0; i < u16(count_); ++i) {
        const tSubscriberEntry& e = *entries_.At(i);
        if (e.code == code && e.mailbox == mailbox) {
            RemoveAt(i);
            return true;
        }
    }
    return false;
}

bool tSubscriberList::RemoveAny(tMailboxId mailbox) { return Remove(kAnySubscriberCode, mailbox); }

int tSubscriberList::RemoveMailbox(tMailboxId mailbox) {
    int removed = 0;
    for (u16 i = 0; i < u16(count_); ++i) {
        if (entries_.At(i)->mailbox == mailbox) {
            RemoveAt(i);
            ++removed;
        }
    }
    return removed;
}

void tSubscriberList::Clear() {
    while (count_ > 0) {
        u16 last = u16(count_ - 1);
        // Taking the last entry each time means that no entry has to move.
        RemoveAt(last);
    }
}
