#include "services/alarms/alarm_sound.h"

#include "services/audio/audio_package.h"

namespace {

bool AudioSoundOn() {
    tSoundOptions options;
    tPackageAudio::GetSoundOptions(&options);
    return options.soundOn != 0;
}

// The Audio package plays the alarm's sequence in record 3's alarm style.
constexpr tAlarmSound kAudioSound{
    &AudioSoundOn,
    [](u32 alarmId) { tPackageAudio::PlayAlarmSequence(alarmId); },
    [] { tPackageAudio::StopSound(); },
};

constinit tAlarmSound gSound = kAudioSound;

} // namespace

void SetAlarmSound(const tAlarmSound& sound) { gSound = sound; }
void UseAudioForAlarms() { gSound = kAudioSound; }
const tAlarmSound& AlarmSound() { return gSound; }
