// The timer table's requests, the sending of what falls due, and the redraw pulse.
#include "services/event_generator/event_generator_messages.h"
#include "services/event_generator/event_generator_server.h"
#include "services/event_generator/server_lock.h"

#include "kernel/mailbox_registry.h"
#include "kernel/package.h"

bool tEventGeneratorServer::RequestPulseUpdate(u32 intervalMs, tMailboxId requester) {
    tServerScope scope(lock_);
    // The current interval number is the timer's starting point; CountDown advances the same count
    // under the same lock, so no interval slips in between.
    return timers_.AddPulse(intervalMs, requester, intervalCount_);
}

bool tEventGeneratorServer::CancelPulseUpdate(u32 intervalMs, tMailboxId requester) {
    tServerScope scope(lock_);
    return timers_.Cancel(tTimerKind::Pulse, intervalMs, requester);
}

bool tEventGeneratorServer::RequestDelayedCallback(u32 delayMs, u16 cookie, tMailboxId requester) {
    tServerScope scope(lock_);
    return timers_.AddCallback(delayMs, cookie, requester, intervalCount_);
}

bool tEventGeneratorServer::CancelDelayedCallback(u16 cookie, tMailboxId requester) {
    tServerScope scope(lock_);
    // Call-backs are matched by cookie, pulses by interval. A call-back already posted to the
    // requester's mailbox still arrives.
    return timers_.Cancel(tTimerKind::Callback, cookie, requester);
}

i16 tEventGeneratorServer::TimerCount() {
    tServerScope scope(lock_);
    return timers_.Count();
}

// Posting never waits for room, so it is done under the lock.
void tEventGeneratorServer::SendTimer(void*, const tTimerEntry& entry) {
    if (entry.kind == tTimerKind::Pulse) {
        tMessageRef<tMsgEGPulseEvent> pulse;
        // When no message can be made, this sending is skipped.
        if (NewMessage(pulse, entry.intervalMs)) tMailboxRegistry::Post(entry.requester, pulse, kPostTimeoutMs);
    } else {
        tMessageRef<tMsgEGDelayedCallback> callback;
        if (NewMessage(callback, entry.code)) tMailboxRegistry::Post(entry.requester, callback, kPostTimeoutMs);
    }
}

void tEventGeneratorServer::StartRedrawPulse(u32 ms) {
    tMailboxId own = Mailbox();
    tServerScope scope(lock_);
    // A new number outdates any call-back still pending from an earlier start: after starts
    // numbered 5 and 6, the call-back with 5 is swallowed and only the one with 6 broadcasts.
    ++redrawPulseSequence_;
    timers_.AddCallback(ms, kRedrawPulseCookieBit | redrawPulseSequence_, own, intervalCount_);
    redrawPulseActive_ = 1;
}

void tEventGeneratorServer::StopRedrawPulse() {
    tServerScope scope(lock_);
    // The call-back stays in the table; when it arrives, the cleared flag makes it do nothing.
    redrawPulseActive_ = 0;
}

bool tEventGeneratorServer::OnRedrawPulseCallback(u32 cookie) {
    if ((cookie & kRedrawPulseCookieBit) == 0) return false;
    bool current = false;
    {
        tServerScope scope(lock_);
        current = redrawPulseActive_ && u16(cookie) == redrawPulseSequence_;
        // Cleared before the broadcast, so a listener may start a new pulse while handling this
        // one.
        if (current) redrawPulseActive_ = 0;
    }
    // Done after the scope has ended, because BroadcastEvent takes the lock itself and calls the
    // listeners with it released.
    if (current) BroadcastEvent(kEventRedrawPulse);
    return true;
}
