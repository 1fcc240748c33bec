// tPackageEventGenerator: the EventGenerator's client object, built on the caller's
// stack. Requests are posted to the EventGenerator's mailbox (12000 ms posting time-out)
// and nothing waits for an answer: each call returns the posting result (0 posted). The
// settings calls are static and go straight to DataStorage.
#pragma once

#include "kernel/package.h"
#include "services/event_generator/event_generator_messages.h"
#include "services/event_generator/event_generator_records.h"

// The result of a request whose message could not be made (heap exhausted).
inline constexpr i32 kEventGeneratorNoMemory = 1;

class tPackageEventGenerator : public tPackage {
public:
    tPackageEventGenerator() : tPackage(kEventGeneratorPackageId) {}

    // The requester gets tMsgEGPulseEvent every interval (at least 20 ms, in whole 20 ms
    // steps) until it cancels with the same interval.
    i32 RequestPulseUpdate(u32 intervalMs, tMailboxId requester);
    i32 CancelPulseUpdate(u32 intervalMs, tMailboxId requester);
    // One tMsgEGDelayedCallback carrying the cookie comes back after the delay (in whole
    // 20 ms steps; 0 means the next interval).
    i32 RequestDelayedCallback(u32 delayMs, u16 cookie, tMailboxId requester);
    i32 CancelDelayedCallback(u16 cookie, tMailboxId requester);
    // The EventGenerator task broadcasts the event id to its listeners.
    i32 RedrawEvent(u32 eventId);
    // Writes record 85 first (so the value is stored whatever becomes of the message),
    // then posts the mode to the task.
    i32 SetDemoMode(u8 mode);

    // Record 9; Set also hands the limits to the Sonar package and the sonar source.
    static void GetAlarmSettings(tAlarmSettings* out);
    static void SetAlarmSettings(const tAlarmSettings& record);
    // Record 10; Set also hands it to the sonar source.
    static void GetSonarInstallation(tSonarInstallation* out);
    static void SetSonarInstallation(const tSonarInstallation& record);
    // Record 11; Set also hands it to the Sonar package and the sonar log recorder.
    static void GetSonarLogSource(tSonarLogSource* out);
    static void SetSonarLogSource(const tSonarLogSource& record);
    // Record 85.
    static void GetDemoMode(u8* out);
    // Records 13 and 86.
    static void GetRecord13(f64* out);
    static void SetRecord13(f64 value);
    static void GetRecord86(tRecord86* out);
    static void SetRecord86(const tRecord86& record);

    // The serial command channel's received flag: set when a command arrives on a
    // command port (from any task), cleared by the serial port test.
    static void SetSerialCommandReceived(bool received);
    static bool SerialCommandReceived();

private:
    template <class T>
    i32 PostToServer(tMessageRef<T>& message);
};
