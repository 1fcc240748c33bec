// The Audio package's messages (package 3).
#pragma once

#include "kernel/message.h"
#include "kernel/types.h"
#include "services/audio/audio_object.h"
#include "services/audio/audio_package.h"

enum : u16 {
    kMsgAUPlay = 0,
    kMsgAUStop = 1,
    kMsgAUSetSoundOptions = 2,
    kMsgAUWaveClock = 3,
    kMsgAUStopWaveFile = 8,
};

// What a play message asks for.
enum class tSoundKind : u8 { kAlarm, kKeyBeep, kKeyFlutter, kSequence };

class tMsgAUPlay : public tMessage {
public:
    tMsgAUPlay(tSoundKind kind, u32 alarmId = 0, u32 style = kStyleOfRecord)
        : tMessage(kAudioPackageId, kMsgAUPlay), kind(kind), alarmId(alarmId), style(style) {}
    explicit tMsgAUPlay(const tAudioSequenceRef& sequence)
        : tMessage(kAudioPackageId, kMsgAUPlay), kind(tSoundKind::kSequence), sequence(sequence) {}
    tSoundKind kind;
    u32 alarmId = 0;
    u32 style = kStyleOfRecord;
    tAudioSequenceRef sequence; // kSequence
};

class tMsgAUStop : public tMessage {
public:
    tMsgAUStop() : tMessage(kAudioPackageId, kMsgAUStop) {}
};

class tMsgAUSetSoundOptions : public tMessage {
public:
    explicit tMsgAUSetSoundOptions(const tSoundOptions& options)
        : tMessage(kAudioPackageId, kMsgAUSetSoundOptions), options(options) {}
    tSoundOptions options;
};

// Posted by the 20 ms wave clock: buffers may be free to fill.
class tMsgAUWaveClock : public tMessage {
public:
    tMsgAUWaveClock() : tMessage(kAudioPackageId, kMsgAUWaveClock) {}
};

// Kept for its senders; nothing to do on it.
class tMsgAUStopWaveFile : public tMessage {
public:
    tMsgAUStopWaveFile() : tMessage(kAudioPackageId, kMsgAUStopWaveFile) {}
};
