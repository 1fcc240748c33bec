// Timers: each is a delayed call-back of the EventGenerator when those are installed,
// else timed here on the mailbox's waits; either way it comes back through the key
// queue as its id. Ids that match no running timer are ignored.
#include "kernel/clock.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/group_manager/group_manager_hooks.h"

void tGroupManagerCore::StartTimer(tGroupManagerTimer timer, u32 delayMs) {
    StopTimer(timer);
    const u16 id = timerCounter_.Next();
    timerIds_[timer] = id;
    const tGroupManagerHooks& hooks = GroupManagerHooks();
    if (hooks.requestCallback) {
        if (!hooks.requestCallback(delayMs, id, mailbox_->Id())) timerIds_[timer] = kNoTimerId;
    } else {
        ownDue_[timer] = ClockMilliseconds() + delayMs;
    }
}

void tGroupManagerCore::StopTimer(tGroupManagerTimer timer) {
    const u16 id = timerIds_[timer];
    if (id == kNoTimerId) return;
    timerIds_[timer] = kNoTimerId;
    if (auto cancel = GroupManagerHooks().cancelCallback) cancel(id, mailbox_->Id());
}

u32 tGroupManagerCore::OwnTimerWaitMs() const {
    if (GroupManagerHooks().requestCallback) return kWaitForever;
    const u32 now = ClockMilliseconds();
    u32 wait = kWaitForever;
    for (u32 t = 0; t < kTimerCount; ++t) {
        if (timerIds_[t] == kNoTimerId) continue;
        const i32 left = i32(ownDue_[t] - now);
        const u32 ms = left > 0 ? u32(left) : 0;
        if (ms < wait) wait = ms;
    }
    // A wait of 0 would block for a tick: due timers are queued before waiting again.
    return wait == 0 ? 1 : wait;
}

void tGroupManagerCore::QueueDueOwnTimers() {
    if (GroupManagerHooks().requestCallback) return;
    const u32 now = ClockMilliseconds();
    for (u32 t = 0; t < kTimerCount; ++t) {
        if (timerIds_[t] == kNoTimerId || i32(ownDue_[t] - now) > 0) continue;
        tMessageRef<tMsgGMTimerEvent> event;
        if (!NewMessage(event, timerIds_[t])) continue;
        keyQueue_.Push(event.Get());
        // Queued once: the id stays the timer's until the event is served.
        ownDue_[t] = now + 0x40000000u;
    }
}

void tGroupManagerCore::OnTimer(u16 id) {
    if (id == kNoTimerId) return;
    u32 timer = 0;
    while (timer < kTimerCount && timerIds_[timer] != id) ++timer;
    if (timer == kTimerCount) return;
    timerIds_[timer] = kNoTimerId;
    switch (timer) {
    case kTimerDeferredRedraw:
        deferredTimerRunning_ = 0;
        Redraw();
        break;
    case kTimerShutDown: shutDownRequested_ = 1; break;
    case kTimerBlink:
        blink_ ^= 1;
        if (blinkMode_ == 1) StartTimer(kTimerBlink, kBlinkMs);
        OnRedrawRequest(kRedrawChanged);
        break;
    case kTimerKeyRepeat: RepeatHeldKeys(); break;
    default: break;
    }
}
