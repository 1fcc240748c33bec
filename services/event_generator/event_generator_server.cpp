/*
 * Implements the server's 20 ms tick, its small accessors, its reset and the saving of record 86.
 * The elapsed counters and the own mailbox id sit under the kernel lock because the tick uses them
 * in the timer interrupt, where it cannot wait for a mutex; the other accessors take the task
 * mutex. BuildEventGeneratorServer must run before EventGenerator() or the tick is used. Until
 * SetMailbox gives an id, the tick only advances the counters and flushes the debug log.
 */
#include "services/event_generator/event_generator_server.h"

#include "kernel/global_object.h"
#include "kernel/kernel_lock.h"
#include "kernel/mailbox_registry.h"
#include "kernel/package.h"
#include "kernel/trace.h"
#include "services/event_generator/event_generator_messages.h"
#include "services/event_generator/record_io.h"
#include "services/event_generator/server_lock.h"
#include "services/services_globals.h"

namespace {

constinit tGlobal<tEventGeneratorServer> gServer{"EventGenerator server"};

constexpr u32 kMaxElapsedMs = 0xFFFFFFFF;

} // namespace

tEventGeneratorServer& EventGenerator() { return *gServer; }

void BuildEventGeneratorServer() { gServer.Build(); }

void tEventGeneratorServer::Tick20ms() {
    tEventGeneratorServer& s = EventGenerator();
    tMailboxId target;
    {
        tKernelLockGuard lock;
        for (int i = 0; i < kElapsedCounters; ++i) {
            if (s.elapsedPaused_[i]) continue;
            u32& ms = s.elapsedMs_[i];
            // Compared before adding, so the sum cannot wrap: 4294967280 goes to 4294967295 and
            // stays there, where a plain addition would give 4.
            ms = ms > kMaxElapsedMs - 20 ? kMaxElapsedMs : ms + 20;
        }
        target = s.mailbox_;
    }
    FlushDebugLog();
    // With 99 messages waiting an interval is still posted, with 100 it is not. The elapsed
    // counters have already moved on, so they keep time even when intervals are skipped.
    if (target == kNoMailbox || tMailboxRegistry::GetMessageCount(target) >= kIntervalBacklogLimit) return;
    tMessageRef<tMsgEGProcessInterval> interval;
    // When no message can be made, this interval is dropped and the next tick tries again.
    if (NewMessage(interval)) tMailboxRegistry::Post(target, interval, kPostTimeoutMs);
}

u32 tEventGeneratorServer::ElapsedMs(int counter) {
    // An unknown counter, such as 3 or -1, reads as 0; the two setters below ignore it.
    if (counter < 0 || counter >= kElapsedCounters) return 0;
    tKernelLockGuard lock;
    return elapsedMs_[counter];
}

void tEventGeneratorServer::SetElapsedMs(int counter, u32 ms) {
    if (counter < 0 || counter >= kElapsedCounters) return;
    tKernelLockGuard lock;
    elapsedMs_[counter] = ms;
}

void tEventGeneratorServer::PauseElapsed(int counter, bool paused) {
    if (counter < 0 || counter >= kElapsedCounters) return;
    tKernelLockGuard lock;
    // Pausing keeps the value, and counting resumes from it. SetElapsedMs still works on a paused
    // counter.
    elapsedPaused_[counter] = paused ? 1 : 0;
}

void tEventGeneratorServer::SetMailbox(tMailboxId id) {
    tKernelLockGuard lock;
    mailbox_ = id;
}

tMailboxId tEventGeneratorServer::Mailbox() {
    tKernelLockGuard lock;
    return mailbox_;
}

void tEventGeneratorServer::SetSoundOptions(const u32 words[3]) {
    tServerScope scope(lock_);
    // The three words are copied under one lock, so a reader never gets a mix of two settings. The
    // caller's array must hold three.
    for (int i = 0; i < 3; ++i) soundOptions_[i] = words[i];
}

void tEventGeneratorServer::GetSoundOptions(u32 words[3]) {
    tServerScope scope(lock_);
    for (int i = 0; i < 3; ++i) words[i] = soundOptions_[i];
}

u32 tEventGeneratorServer::IntervalCount() {
    tServerScope scope(lock_);
    return intervalCount_;
}

u8 tEventGeneratorServer::BlinkPhase() {
    tServerScope scope(lock_);
    return blinkPhase_;
}

u32 tEventGeneratorServer::Seconds() {
    tServerScope scope(lock_);
    return seconds_;
}

i32 tEventGeneratorServer::SupplyVoltage() {
    tServerScope scope(lock_);
    return supplyVoltage_;
}

i32 tEventGeneratorServer::ActivityCounter() {
    tServerScope scope(lock_);
    return activityCounter_;
}

void tEventGeneratorServer::SetEvent45Suppressed(bool suppressed) {
    tServerScope scope(lock_);
    event45Suppressed_ = suppressed ? 1 : 0;
}

void tEventGeneratorServer::Reset() {
    {
        tKernelLockGuard lock;
        for (int i = 0; i < kElapsedCounters; ++i) {
            elapsedMs_[i] = 0;
            elapsedPaused_[i] = 0;
        }
        // Without a mailbox the tick posts nothing until the task registers again.
        mailbox_ = kNoMailbox;
    }
    // The mutex may still name a task of a kernel that was reset.
    lock_.lockCount = 0;
    lock_.extraNesting = 0;
    lock_.owner = nullptr;
    lock_.savedPriority = 0;
    lock_.waiters = tTaskWaiterList{};
    // The values from here on repeat the member initializers in the class, such as 500 for the
    // storage counter and 10 for the activity counter. Change both together, or a reset server
    // will differ from a newly built one.
    intervalCount_ = 0;
    timers_.Clear();
    // The listeners are only forgotten, not destroyed; they must register again to get events.
    for (tEventListener*& l : listeners_) l = nullptr;
    listenerCount_ = 0;
    blinkPhase_ = 1;
    blinkCounter_ = 0;
    storageCounter_ = 500;
    storageLow_ = 0;
    voltageCounter_ = 0;
    supplyVoltage_ = 0;
    seconds_ = 0;
    secondsCounter_ = 0;
    activityCounter_ = 10;
    activityDivider_ = 0;
    activityBackOff_ = 0;
    activityHold_ = 0;
    activityBackOffStep_ = 0;
    event45Counter_ = 0;
    event45Suppressed_ = 0;
    redrawPulseSequence_ = 0;
    redrawPulseActive_ = 0;
    startUpDone_ = 0;
    for (u32& w : soundOptions_) w = 0;
    record86_ = tRecord86{};
}

void tEventGeneratorServer::SetRecord86Copy(const tRecord86& record) {
    tServerScope scope(lock_);
    record86_ = record;
}

void tEventGeneratorServer::StoreRecord86() {
    tRecord86 copy;
    {
        tServerScope scope(lock_);
        // Copied under the lock and stored after its release, so the mutex is not held during the
        // record write. A copy set in between is saved by the next call.
        copy = record86_;
    }
    SetEventGeneratorRecord(kRecord86, copy, EncodeRecord86);
}
