// The Audio package's engine: the sound options the task plays by, the player, the
// recording of the output (FISHFINDER_AUDIO_WAV) and the task's mailbox. Built by the
// first group of the global initializers; the wave output's ring itself is constant-
// initialised (host/audio/wave_ring.h) and reset with the engine.
//
// The engine's lock is a host lock held while the task records and fills buffers and
// while the power-off hook completes the recording; nothing takes the kernel lock under
// it.
#pragma once

#include "host/audio/wav_file.h"
#include "kernel/mailbox_id.h"
#include "kernel/mailbox_registry.h"
#include "kernel/message.h"
#include "kernel/package.h"
#include "kernel/types.h"
#include "services/audio/audio_package.h"
#include "services/audio/tone_player.h"

#include <mutex>
#include <string>
#include <utility>

class tMsgAUPlay;

class tAudioEngine {
public:
    tAudioEngine();
    tAudioEngine(const tAudioEngine&) = delete;
    tAudioEngine& operator=(const tAudioEngine&) = delete;

    // The task's mailbox (posting to it is possible once set).
    void SetMailbox(tMailboxId id);
    tMailboxId Mailbox();
    // Posts a plain message to the task (tasks and interrupts). False when not posted.
    template <class T, class... A> bool Post(A&&... args) {
        tMessageRef<T> m;
        if (!NewMessage(m, std::forward<A>(args)...)) return false;
        const tMailboxId to = Mailbox();
        return to != kNoMailbox && tMailboxRegistry::Post(to, m, kPostTimeoutMs) == 0;
    }

    // The task's side.
    void StartRecording(const char* path);
    void SetOptions(const tSoundOptions& options);
    const tSoundOptions& Options() const { return options_; }
    void Play(const tMsgAUPlay& request);
    void Stop();
    // Records what was played since the last call, then fills every free buffer.
    void Pump();

    // Power off: records what was played and completes the recording; nothing is
    // recorded after it.
    void Shut();

    bool Recording();

private:
    void RecordPlayed();

    std::mutex lock_;
    tWavWriter wav_;
    bool shut_ = false;
    tSoundOptions options_;
    tTonePlayer player_;
};

tAudioEngine& AudioEngine();
void BuildAudioEngine();

// The wave output's 20 ms clock (a kernel timer work, inside the interrupt): without a
// device it plays one buffer; then it wakes the task to fill.
void WaveClockTick();
