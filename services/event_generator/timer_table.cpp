/*
 * Keeps live timers packed in the first count_ slots of a fixed array, in no sorted order. Adding
 * turns milliseconds into a due count relative to the caller's count, and Serve compares it with
 * the count it is given, so both must come from one counter. Cancel and Serve both take entries
 * out through RemoveAt.
 */
#include "services/event_generator/timer_table.h"

namespace {

// Counts wrap after 2^32 intervals: compare as a signed difference.
bool IsDue(u32 count, u32 due) { return i32(count - due) >= 0; }

} // namespace

bool tTimerTable::Add(const tTimerEntry& entry) {
    if (count_ >= kCapacity) return false;
    entries_[count_++] = entry;
    return true;
}

bool tTimerTable::AddPulse(u32 intervalMs, tMailboxId requester, u32 count) {
    const u32 stored = intervalMs < kIntervalMs ? kIntervalMs : intervalMs;
    // The code stays as requested: a 10 ms pulse runs every 20 ms but is cancelled with 10.
    return Add({tTimerKind::Pulse, intervalMs, requester, stored, count + stored / kIntervalMs});
}

bool tTimerTable::AddCallback(u32 delayMs, u32 cookie, tMailboxId requester, u32 count) {
    return Add({tTimerKind::Callback, cookie, requester, 0, count + delayMs / kIntervalMs});
}

bool tTimerTable::Cancel(tTimerKind kind, u32 code, tMailboxId requester) {
    for (i16 i = 0; i < count_; ++i) {
        const tTimerEntry& e = entries_[i];
        if (e.kind == kind && e.code == code && e.requester == requester) {
            RemoveAt(i);
            return true;
        }
    }
    return false;
}

void tTimerTable::RemoveAt(i16 i) {
    entries_[i] = entries_[count_ - 1];
    entries_[count_ - 1] = tTimerEntry{};
    --count_;
}

void tTimerTable::Serve(u32 count, tTimerSend send, void* context) {
    for (i16 i = 0; i < count_; ++i) {
        tTimerEntry& e = entries_[i];
        if (!IsDue(count, e.due)) continue;
        if (e.kind == tTimerKind::Pulse) {
            // Counted from now: a 100 ms pulse due at 10 but served at 13 is next due at 18, with
            // no catching up.
            e.due = count + e.intervalMs / kIntervalMs;
            send(context, e);
        } else {
            // RemoveAt overwrites the slot e refers to, so the call gets a copy.
            const tTimerEntry sent = e;
            RemoveAt(i);
            --i; // the moved entry is looked at next
            send(context, sent);
        }
    }
}
