// A stand-in for the alarms' sound (services/alarms/alarm_sound.h) that writes down what
// the Alarms package asks of it, in order: "play N" and "stop". Written on the task that
// serves the package, read by the test between runs to idle.
#pragma once

#include "services/alarms/alarm_sound.h"

#include <string>
#include <vector>

inline std::vector<std::string> gHeardAlarmSounds;
// Whether the stand-in says the unit's sound is on.
inline bool gAlarmSoundOn = true;

inline void LogAlarmSounds() {
    gHeardAlarmSounds.clear();
    gAlarmSoundOn = true;
    tAlarmSound sound;
    sound.soundOn = [] { return gAlarmSoundOn; };
    sound.play = [](u32 alarmId) { gHeardAlarmSounds.push_back("play " + std::to_string(alarmId)); };
    sound.stop = [] { gHeardAlarmSounds.push_back("stop"); };
    SetAlarmSound(sound);
}
