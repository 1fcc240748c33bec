// The system timer: a pass every 5 ms, entered as an interrupt, runs the periodic works
// of the unit, each timed from its own last run:
//   every pass   the tests server's supply monitor (1170, 0)
//   10 ms        the COM port poll
//   20 ms        the EventGenerator interval, then the wave output's clock (the Audio
//                package plays a buffer of sound when no audio device does)
//   50 ms        the sonar tick
//   100 ms       KernelTick: the mailbox time-out pass, then the scheduler tick
//   1000 ms      the Flash device ping
// The works other than KernelTick are hooks that their packages fill in; until then they
// do nothing. Hooks run inside the interrupt with the kernel lock held: they must not
// block. The every-pass work alone (no other work due) runs on the timer thread under the
// kernel lock as interrupt code but without the CPU, concurrently with a running task:
// it touches only kernel-locked or atomic state.
#pragma once

#include "kernel/types.h"

using tTimerHook = void (*)();
using tTestsTickHook = void (*)(u32 value, u32 mode);

void SetComPollHook(tTimerHook hook);
void SetTick20msHook(tTimerHook hook);
void SetWaveClockHook(tTimerHook hook);
void SetSonarTick50msHook(tTimerHook hook);
void SetFlashPingHook(tTimerHook hook);
void SetTestsTickHook(tTestsTickHook hook);

// The 100 ms kernel work: mailbox time-outs, then SchedulerTick.
void KernelTick();

// When the next pass is due and which works it runs. Times are clock milliseconds.
class tTimerSchedule {
public:
    void Start(u32 nowMs);
    // Moves the pass clock on by 5 ms and returns how long to sleep before that pass
    // (0: late, run at once). More than a second late, the missed passes are dropped.
    u32 NextPass(u32 nowMs);
    u32 PassTime() const { return next_; }
    // Sets the pass clock (the virtual clock's driver runs passes at given times).
    void SetPassTime(u32 ms) { next_ = ms; }
    // True when a work other than the every-pass one is due at the pass clock.
    bool WorksDue() const;
    // Runs the works that are due at the pass clock (call inside the interrupt).
    void RunDueWorks();

private:
    u32 next_ = 0;
    u32 lastComPoll_ = 0;
    u32 lastKernelTick_ = 0;
    u32 lastTick20_ = 0;
    u32 lastTick50_ = 0;
    u32 lastPing_ = 0;
};

// One timer pass: InterruptEnter, the due works, InterruptExit; a pass with only the
// every-pass work runs it without the CPU (and makes an interrupt only to switch to a
// task it readied); a pass with nothing to run does nothing.
void RunTimerPass(tTimerSchedule& schedule);

// The system timer thread on the active clock (real time). Started by start-up after
// the first task; on the virtual clock nothing starts (the clock's driver runs passes).
bool StartTimerThread();
// Stops and joins the timer thread (tests and benchmarks).
void StopTimerThread();
// The pass clock (ms) of the timer thread's pass in progress, for lateness measurements
// from the works' hooks.
u32 TimerThreadPassTime();

// The schedule the virtual clock's driver runs passes with.
tTimerSchedule& VirtualTimerSchedule();
void TimerResetForTests();
