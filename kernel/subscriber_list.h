// tSubscriberList: who wants which notices. A fixed-capacity list of {code, mailbox,
// payload} entries (code 0x7FFFFFFF = any code); the component registry, the Flash,
// EventGenerator, KeyServer and Sonar packages keep their listeners in it.
//
// Removing an entry moves the last entry into its place, so the order of entries is not
// kept. The list has no lock of its own: its owner uses it under its own tMutex.
#pragma once

#include "kernel/array.h"
#include "kernel/mailbox_id.h"
#include "kernel/ref.h"
#include "kernel/types.h"

inline constexpr u32 kAnySubscriberCode = 0x7FFFFFFF;

struct tSubscriberEntry {
    u32 code = 0;
    tMailboxId mailbox;
    // A counted reference (or null) released with payloadDeleter.
    void* payload = nullptr;
    tDeleter payloadDeleter = nullptr;
};

class tSubscriberList {
public:
    explicit tSubscriberList(i16 capacity);
    ~tSubscriberList();
    tSubscriberList(const tSubscriberList&) = delete;
    tSubscriberList& operator=(const tSubscriberList&) = delete;

    // Appends {code, mailbox, payload}. The caller hands over its reference to the
    // payload: the list keeps it, or releases it when the list is full (false).
    bool Add(u32 code, tMailboxId mailbox, void* payload = nullptr, tDeleter payloadDeleter = nullptr);
    // Appends {any code, mailbox} without a payload; false when full.
    bool AddAny(tMailboxId mailbox);
    // Removes the entry at `index` (when below Count): the last entry moves into its
    // place and `index` steps back by one, so that a loop that increments it looks at
    // the moved entry next.
    void RemoveAt(u16& index);
    // Removes the first entry of that code and mailbox; false when there is none.
    bool Remove(u32 code, tMailboxId mailbox);
    // Removes the first entry of that mailbox whose code is any code.
    bool RemoveAny(tMailboxId mailbox);
    // Removes every entry of the mailbox, whatever its code; the number removed.
    int RemoveMailbox(tMailboxId mailbox);
    void Clear();

    const tSubscriberEntry& At(i16 i) const { return *entries_.At(u32(i)); }
    i16 Count() const { return count_; }
    i16 Capacity() const { return capacity_; }

private:
    tArray<tSubscriberEntry> entries_;
    i16 count_ = 0;
    i16 capacity_;
};
