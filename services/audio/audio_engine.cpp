#include "services/audio/audio_engine.h"

#include "host/audio/wave_ring.h"
#include "kernel/global_object.h"
#include "kernel/interrupt.h"
#include "kernel/kernel_lock.h"
#include "kernel/trace.h"
#include "services/audio/audio_messages.h"

namespace {

constinit tGlobal<tAudioEngine> gAudioEngine{"Audio engine"};
// The task's mailbox, under the kernel lock (read by the wave clock's interrupt).
constinit tMailboxId gAudioMailbox = kNoMailbox;

// Wave clock posts waiting at most; more would only repeat the same work.
constexpr i16 kWaveClockBacklog = 2;

u16 PlayLevel(const tSoundOptions& options) { return options.level > 1024 ? 1024 : options.level; }

// Runs file work off the CPU; where a host wait is refused (kernel lock held), at once.
template <class F> void FileWork(F&& work) {
    if (!HostWait([&] { work(); })) work();
}

} // namespace

tAudioEngine& AudioEngine() { return *gAudioEngine; }

void BuildAudioEngine() { gAudioEngine.Build(); }

tAudioEngine::tAudioEngine() {
    WaveRing().Reset();
    SetMailbox(kNoMailbox);
}

void tAudioEngine::SetMailbox(tMailboxId id) {
    tKernelLockGuard lock;
    gAudioMailbox = id;
}

tMailboxId tAudioEngine::Mailbox() {
    tKernelLockGuard lock;
    return gAudioMailbox;
}

void tAudioEngine::StartRecording(const char* path) {
    if (!path || !*path) return;
    bool opened = false;
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (shut_) return;
        FileWork([&] { opened = wav_.Open(path, kWaveRate); });
    }
    if (opened) {
        DbgPrintf("Sound recording to %s", path);
    } else {
        DbgPrintf("Sound recording: cannot write %s", path);
    }
}

bool tAudioEngine::Recording() {
    std::lock_guard<std::mutex> hold(lock_);
    return wav_.IsOpen();
}

void tAudioEngine::SetOptions(const tSoundOptions& options) {
    options_ = options;
    if (!options_.soundOn) Stop();
}

void tAudioEngine::Play(const tMsgAUPlay& request) {
    if (!options_.soundOn) return;
    switch (request.kind) {
    case tSoundKind::kAlarm:
        player_.PlayAlarm(request.alarmId, request.style == kStyleOfRecord ? options_.alarmStyle : request.style);
        break;
    case tSoundKind::kKeyBeep: player_.PlayKeyBeep(); break;
    case tSoundKind::kKeyFlutter: player_.PlayKeyFlutter(); break;
    }
    // The queued buffers of the old sound go; the new one follows the buffer in play.
    WaveRing().Retract();
    Pump();
}

void tAudioEngine::Stop() {
    if (!player_.Playing()) return;
    player_.Stop();
    WaveRing().Retract();
    Pump();
}

void tAudioEngine::RecordPlayed() {
    tWaveRing& ring = WaveRing();
    if (!wav_.IsOpen()) {
        ring.TakePlayed([](const i16*, u32) {});
        return;
    }
    FileWork([&] { ring.TakePlayed([&](const i16* samples, u32 count) { wav_.Append(samples, count); }); });
}

void tAudioEngine::Pump() {
    std::lock_guard<std::mutex> hold(lock_);
    RecordPlayed();
    tWaveRing& ring = WaveRing();
    const u16 level = PlayLevel(options_);
    for (u32 free = ring.FreeBuffers(); free > 0; --free) {
        player_.Render(ring.WriteBuffer(), kWaveBufferSamples, level);
        ring.Commit();
    }
}

void tAudioEngine::Shut() {
    std::lock_guard<std::mutex> hold(lock_);
    if (shut_) return;
    shut_ = true;
    RecordPlayed();
    if (wav_.IsOpen()) {
        bool ok = false;
        FileWork([&] { ok = wav_.Close(); });
        DbgPrintf("%s", ok ? "Sound recording complete" : "Sound recording: could not be completed");
    }
}

void WaveClockTick() {
    if (!WaveDeviceOpen()) WaveRing().Play(nullptr, kWaveBufferSamples);
    tMailboxId to;
    {
        tKernelLockGuard lock;
        to = gAudioMailbox;
    }
    if (to == kNoMailbox || tMailboxRegistry::GetMessageCount(to) >= kWaveClockBacklog) return;
    tMessageRef<tMsgAUWaveClock> tick;
    if (NewMessage(tick)) tMailboxRegistry::Post(to, tick, kPostTimeoutMs);
}

void AudioEngineStop() {
    if (gAudioEngine.IsBuilt()) AudioEngine().Shut();
}

void AudioAmplifier(u32) {}
