#include "services/alarms/alarm_sound.h"

namespace {
constinit tAlarmSound gSound{};
}

void SetAlarmSound(const tAlarmSound& sound) { gSound = sound; }
const tAlarmSound& AlarmSound() { return gSound; }
