// Audio (package 3, own task, priority 210): sound options (record 3), the sounds other
// packages ask for, and the wave output that plays them (wave_output.h).
//
// Every play and stop call only posts to the Audio task, so it may be made from any task
// and from interrupts; the task replaces what is playing within one 20 ms buffer. While
// the sound byte of record 3 is 0 nothing plays (a play is dropped, Set with sound off
// stops what plays).
#pragma once

#include "kernel/types.h"
#include "services/audio/audio_object.h"

inline constexpr u32 kAudioPackageId = 3;
inline constexpr u32 kSoundOptionsRecord = 3;

// Record 3. The level scales the output (services/audio/tone_render.h).
struct tSoundOptions {
    u8 soundOn = 1;
    u8 keyBeep = 1;
    u32 alarmStyle = 0; // 0..2; any other value plays as 0
    u16 level = 1024;   // 1024: half of full scale; 2048 and more: full scale
    bool operator==(const tSoundOptions&) const = default;
};

// The sound options as the GroupManager keeps them: {on | beep << 8, style, level}.
struct tSoundOptionWords;
tSoundOptionWords SoundOptionWords(const tSoundOptions& options);

// Which style a play call uses.
inline constexpr u32 kStyleOfRecord = 0xFFFFFFFF;

class tPackageAudio {
public:
    // Record 3 (a missing or short record gives the defaults, which are written back).
    // From tasks only (DataStorage requests).
    static void GetSoundOptions(tSoundOptions* out);
    // Writes record 3, then tells the GroupManager (tMsgGMSetSoundOptions), the
    // EventGenerator (its copy of the words) and the Audio task.
    static void SetSoundOptions(const tSoundOptions& options);

    // Plays alarm `alarmId`'s built-in tone sequence (0..18) in `style`, by default in
    // record 3's alarm style, replacing what plays. False when it could not be posted.
    static bool PlayAlarmSequence(u32 alarmId, u32 style = kStyleOfRecord);
    // Plays a tone sequence a caller built (services/audio/audio_object.h); the Audio
    // task holds a reference to it while it plays. A null sequence only stops.
    static bool PlaySequence(const tAudioSequenceRef& sequence);
    // The key feedbacks: a beep (2048 Hz, 40 ms) and a flutter (512 Hz, twice 30 ms with
    // 30 ms between). Not gated by the key-beep byte: the GroupManager's hooks are.
    static bool PlayKeyBeep();
    static bool PlayKeyFlutter();
    // Ends what plays (the output goes on with silence).
    static bool StopSound();
};

// The body of the Audio task (package table).
void AudioTask();

// The power-off stop hook: takes and releases the sound engine's lock, and completes the
// recording (FISHFINDER_AUDIO_WAV) so that its header holds the sizes.
void AudioEngineStop();
// The amplifier hook: nothing to switch on a host.
void AudioAmplifier(u32 on);
