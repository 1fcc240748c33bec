// The EventGenerator's timer table: up to 50 periodic pulses and one-shot delayed
// call-backs, each due at an interval count (one count per 20 ms).
//
// An entry is {kind, code, requester, interval, due}: a pulse's code is its requested
// interval, a call-back's its requester's cookie. A cancel matches kind, code and
// requester, so a call-back's cookie never removes a pulse whose interval has the same
// value. Removing an entry moves the last entry into its place.
#pragma once

#include "kernel/mailbox_id.h"
#include "kernel/types.h"

enum class tTimerKind : u8 { Pulse, Callback };

struct tTimerEntry {
    tTimerKind kind = tTimerKind::Pulse;
    u32 code = 0;
    tMailboxId requester;
    u32 intervalMs = 0; // 0 for a call-back; a pulse's at least 20
    u32 due = 0;        // interval count
};

// What falls due: a pulse carries its stored interval, a call-back its code.
using tTimerSend = void (*)(void* context, const tTimerEntry& entry);

class tTimerTable {
public:
    static constexpr i16 kCapacity = 50;
    static constexpr u32 kIntervalMs = 20;

    // False when the table is full. A pulse below 20 ms is stored as 20 ms; intervals and
    // delays count in whole 20 ms steps from `count` (the remainder is dropped).
    bool AddPulse(u32 intervalMs, tMailboxId requester, u32 count);
    // The cookie is a requester's u16, or a wider code the EventGenerator gives its own
    // call-backs.
    bool AddCallback(u32 delayMs, u32 cookie, tMailboxId requester, u32 count);
    // Removes the first entry of that kind, code and requester; false when none matches.
    bool Cancel(tTimerKind kind, u32 code, tMailboxId requester);

    // Sends every entry due at `count` (at or past its due count), in table order: a pulse
    // is due again an interval later, a call-back is removed and the entry moved into its
    // place is looked at in the same pass.
    void Serve(u32 count, tTimerSend send, void* context);

    i16 Count() const { return count_; }
    const tTimerEntry& At(i16 i) const { return entries_[i]; }
    void Clear() { count_ = 0; }

private:
    bool Add(const tTimerEntry& entry);
    void RemoveAt(i16 i);

    tTimerEntry entries_[kCapacity];
    i16 count_ = 0;
};
