// How the Alarms package sounds: plays an alarm's built-in sequence in the sound style
// the user chose, and stops it. Called on the task that serves the Alarms package.
#pragma once

#include "kernel/types.h"

struct tAlarmSound {
    // True when the unit's sound is on.
    bool (*soundOn)() = nullptr;
    // Plays the alarm's sequence (replacing whatever plays).
    void (*play)(u32 alarmId) = nullptr;
    void (*stop)() = nullptr;
};

// The Audio package's calls (the start); tests may install their own. Null members do
// nothing (soundOn null: sound off).
void SetAlarmSound(const tAlarmSound& sound);
void UseAudioForAlarms();
const tAlarmSound& AlarmSound();
