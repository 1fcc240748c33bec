// The Audio task: plays what it is asked to through the wave output and keeps the
// buffers full on the wave clock's ticks.
#include "services/audio/audio_engine.h"
#include "services/audio/audio_messages.h"
#include "services/audio/audio_package.h"
#include "services/audio/sound_options.h"

#include "host/startup/package_row_placeholder.h"
#include "kernel/component_server.h"
#include "kernel/mailbox.h"
#include "kernel/task.h"
#include "kernel/timer.h"
#include "kernel/trace.h"

#include <cstdlib>

namespace {

// The GroupManager (package 10) keeps the sound options for its key sounds: they are
// handed to it (and to the EventGenerator) once it is there.
constexpr u32 kGroupManagerType = 10;

void Dispatch(const tMessageRef<>& message) {
    const tMessage& m = *message;
    tAudioEngine& engine = AudioEngine();
    // No request is served here: a client waiting for an answer gets the error at once.
    if (AnswerRequestWithError(message)) return;
    if (m.packageId == kComponentServerPackageId) {
        if (m.messageId != kMsgCPNewPrimaryComponent) return;
        if (static_cast<const tMsgCPComponent&>(m).type != kGroupManagerType) return;
        tSoundOptions options;
        tPackageAudio::GetSoundOptions(&options);
        TellSoundOptions(options);
        return;
    }
    if (m.packageId != kAudioPackageId) return;
    switch (m.messageId) {
    case kMsgAUPlay: engine.Play(static_cast<const tMsgAUPlay&>(m)); break;
    case kMsgAUStop: engine.Stop(); break;
    case kMsgAUSetSoundOptions: engine.SetOptions(static_cast<const tMsgAUSetSoundOptions&>(m).options); break;
    case kMsgAUWaveClock: break;
    case kMsgAUStopWaveFile: break;
    default: break;
    }
}

} // namespace

void AudioTask() {
    tMailbox* mailbox = new tMailbox;
    if (!mailbox) {
        DbgPrintf("Audio: no memory for its mailbox");
        ServePackageMailbox(kNoPackageId, nullptr);
    }
    RegisterPackageMailbox(kAudioPackageId, mailbox->Id());
    tAudioEngine& engine = AudioEngine();
    engine.StartRecording(std::getenv("FISHFINDER_AUDIO_WAV"));
    engine.SetMailbox(mailbox->Id());
    engine.Pump();
    SetWaveClockHook(&WaveClockTick);
    ComponentServer().SubscribePrimary(kGroupManagerType, mailbox->Id());
    TaskLoopHook(-1);
    while (true) {
        tMessageRef<> message;
        if (mailbox->Receive(kWaitForever, message) != 0 || !message) continue;
        Dispatch(message);
        // Every message is a chance to record what played and top the buffers up.
        engine.Pump();
    }
}

bool tPackageAudio::PlayAlarmSequence(u32 alarmId, u32 style) {
    return AudioEngine().Post<tMsgAUPlay>(tSoundKind::kAlarm, alarmId, style);
}

bool tPackageAudio::PlaySequence(const tAudioSequenceRef& sequence) {
    return AudioEngine().Post<tMsgAUPlay>(sequence);
}

bool tPackageAudio::PlayKeyBeep() { return AudioEngine().Post<tMsgAUPlay>(tSoundKind::kKeyBeep); }

bool tPackageAudio::PlayKeyFlutter() { return AudioEngine().Post<tMsgAUPlay>(tSoundKind::kKeyFlutter); }

bool tPackageAudio::StopSound() { return AudioEngine().Post<tMsgAUStop>(); }
