// tEventGeneratorServer: the EventGenerator package object (one global). It keeps time
// for the unit in 20 ms intervals: the system timer's 20 ms tick posts an interval
// message to the EventGenerator task, whose interval step serves the timer table
// (pulses and delayed call-backs), the blink phase, the storage check, the supply
// reading, a seconds count, the activity monitor and the periodic event 45. Windows
// register as listeners and get the broadcast event ids they listen for.
//
// Everything but the tick runs on the EventGenerator task (or a caller's task) under the
// server's task mutex; broadcasts, alarms and hooks are called with it released, so they
// may call back in. The tick runs in the timer interrupt and touches only kernel-locked
// state.
#pragma once

#include "kernel/mailbox_id.h"
#include "kernel/mutex.h"
#include "kernel/types.h"
#include "services/event_generator/event_listener.h"
#include "services/event_generator/event_generator_records.h"
#include "services/event_generator/timer_table.h"

// Broadcast event ids sent by the EventGenerator itself.
enum : u32 {
    kEventRedrawPulse = 0,
    kEventBlink = 1,
    kEventPeriodic45 = 45,
    kEventActivity = 53,
    kEventStartUpDone = 56,
};

inline constexpr i16 kMaxEventListeners = 45;
inline constexpr int kElapsedCounters = 3;
// A tick that finds this many messages waiting posts no interval.
inline constexpr i16 kIntervalBacklogLimit = 100;
// The alarm the storage check raises when the settings store runs low.
inline constexpr u32 kStorageLowAlarm = 9;

class tEventGeneratorServer {
public:
    tEventGeneratorServer() = default;
    tEventGeneratorServer(const tEventGeneratorServer&) = delete;
    tEventGeneratorServer& operator=(const tEventGeneratorServer&) = delete;

    // The 20 ms tick (timer interrupt, kernel lock held; never blocks): the running
    // elapsed counters gain 20 ms (saturating), the debug trace is flushed, and an
    // interval message is posted to the own mailbox unless 100 or more wait there.
    static void Tick20ms();

    // Listeners (windows with event ids). A 46th is ignored (false), as is removing an
    // absent one. Registration holds no reference: a listener removes itself before it is
    // destroyed.
    bool AddListener(tEventListener* listener);
    void RemoveListener(tEventListener* listener);
    i16 ListenerCount();
    // Tells each listener whose list holds the id (first match only) through its locked
    // command operation, then asks the GroupManager once for a redraw: scope 1 for event
    // 3, 2 for event 17, 0 otherwise. No listener told, no redraw request.
    void BroadcastEvent(u32 eventId);

    // A one-shot delayed call-back to the own mailbox that broadcasts event 0 when it runs
    // out; a later start supersedes an earlier one, a stop silences the pending one.
    void StartRedrawPulse(u32 ms);
    void StopRedrawPulse();
    // The handler of a call-back that arrived at the own mailbox: true when it was a
    // redraw pulse's (the current one broadcasts event 0; a superseded or stopped one
    // nothing); false for any other cookie (the sonar source's demo step).
    bool OnRedrawPulseCallback(u32 cookie);
    // Redraw pulses mark their cookie with this bit, which no requester's u16 cookie has,
    // so they never reach the sonar source.
    static constexpr u32 kRedrawPulseCookieBit = 0x10000;

    // The requests of ids 5-8. A full table refuses a new entry (false).
    bool RequestPulseUpdate(u32 intervalMs, tMailboxId requester);
    bool CancelPulseUpdate(u32 intervalMs, tMailboxId requester);
    bool RequestDelayedCallback(u32 delayMs, u16 cookie, tMailboxId requester);
    bool CancelDelayedCallback(u16 cookie, tMailboxId requester);
    i16 TimerCount();

    // The interval step (handler of tMsgEGProcessInterval).
    void ProcessInterval();
    // The start-up step: runs once (false afterwards); ends by broadcasting event 56.
    bool RunStartUpStep();

    // The three elapsed-time counters (ms): read, set, and pause (a paused counter stays).
    u32 ElapsedMs(int counter);
    void SetElapsedMs(int counter, u32 ms);
    void PauseElapsed(int counter, bool paused);

    // The own mailbox ({0xFFFF, 0} until the task registers it).
    void SetMailbox(tMailboxId id);
    tMailboxId Mailbox();

    // Direct calls under the lock: the three-word copy of the sound options (the Audio
    // package's), and record 86 stored from the package's own copy.
    void SetSoundOptions(const u32 words[3]);
    void GetSoundOptions(u32 words[3]);
    void SetRecord86Copy(const tRecord86& record);
    void StoreRecord86();

    // State read by tests and by the serial port test.
    u32 IntervalCount();
    u8 BlinkPhase();
    u32 Seconds();
    i32 SupplyVoltage();
    i32 ActivityCounter();
    void SetEvent45Suppressed(bool suppressed);

    // Back to the state before start-up: the initializer entry (a unit booted again in
    // one process starts afresh) and tests; no task may use the server meanwhile.
    void Reset();

private:
    struct tPendingWork {
        bool blink = false;
        bool checkStorage = false;
        bool readVoltage = false;
        bool activityLook = false;
        bool event45 = false;
    };
    static void SendTimer(void* self, const tTimerEntry& entry);
    tPendingWork CountDown();
    void CheckStorage();
    void ReadVoltage();
    void LookAtActivity();

    tMutex lock_;

    // Kernel-locked (the tick reads them in the interrupt).
    u32 elapsedMs_[kElapsedCounters] = {};
    u8 elapsedPaused_[kElapsedCounters] = {};
    tMailboxId mailbox_ = kNoMailbox;

    // Under lock_.
    u32 intervalCount_ = 0;
    tTimerTable timers_;
    tEventListener* listeners_[kMaxEventListeners] = {};
    i16 listenerCount_ = 0;
    u8 blinkPhase_ = 1;
    i32 blinkCounter_ = 0;
    i32 storageCounter_ = 500;
    u8 storageLow_ = 0;
    i32 voltageCounter_ = 0;
    i32 supplyVoltage_ = 0;
    u32 seconds_ = 0;
    i32 secondsCounter_ = 0;
    i32 activityCounter_ = 10;
    i32 activityDivider_ = 0;
    u8 activityBackOff_ = 0;
    i32 activityHold_ = 0;
    i32 activityBackOffStep_ = 0;
    i32 event45Counter_ = 0;
    u8 event45Suppressed_ = 0;
    u16 redrawPulseSequence_ = 0;
    u8 redrawPulseActive_ = 0;
    u8 startUpDone_ = 0;
    u32 soundOptions_[3] = {};
    tRecord86 record86_;
};

tEventGeneratorServer& EventGenerator();
