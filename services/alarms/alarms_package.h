// Alarms (package 2, no task of its own): its messages are served on the Initialization
// task through the shared mailbox, so the active alarms are touched by that task alone.
//
// Raise only posts, so any task or interrupt may raise. On its turn the package puts the
// alarm on top, opens its window (2, id), plays its sequence when the alarms switch and
// the sound are on, and arms its time-out (an EventGenerator delayed call-back; raising
// an active alarm again, or a fish alarm while another shows, only restarts it). Exit on
// the top alarm's window (AcknowledgeTop, the window hook) or the time-out closes the
// window and stops its sound, and the alarm below, if any, sounds. After Exit the fish
// alarms stay quiet for their time-out (alarm_rows.h). Alarms 0-8 are refused on a model
// whose first capability byte is 0.
#pragma once

#include "kernel/package_row.h"
#include "services/alarms/alarm_messages.h"

class tPackageAlarms {
public:
    // The switch that lets alarms sound (start-up clears it for the factory test modes).
    static void SetAlarmsOn(bool on);
    // Raises a built-in alarm (0..18): posts to the package, never blocks.
    static void Raise(u32 alarmId);
    // Acknowledges the alarm on top (posted; nothing when none is active).
    static void AcknowledgeTop();
    // Acknowledges that alarm as Exit on its window would (posted; nothing when it is not
    // active): the GroupManager closed its window with all the others.
    static void Acknowledge(u32 alarmId);
    // The alarm on top as the package last left it, -1 when none is active.
    static i32 TopAlarm();
};

void AlarmsEntry(tPackageStartRecord& record);

// The package's state back to before start-up (switch on, nothing active, no mailbox,
// sounding through the Audio package), and the window hooks through which Exit on an alarm
// window, or its closing with all the others, acknowledges.
void ResetAlarms();
