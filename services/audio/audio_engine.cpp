/*
 * Keeps the wave ring filled with rendered sound. Play, Stop and the messages the task handles end
 * in Pump, which first hands the played buffers to the recording and then renders into the free
 * ones. The wave clock's tick does no rendering itself: it posts to the mailbox whose id is kept
 * here under the kernel lock. The engine's own lock holds Pump, the opening of a recording and
 * Shut apart, so power-off cannot close the file in the middle of a fill.
 */
#include "services/audio/audio_engine.h"

#include "host/audio/wave_ring.h"
#include "kernel/clock.h"
#include "kernel/global_object.h"
#include "kernel/interrupt.h"
#include "kernel/kernel_lock.h"
#include "kernel/trace.h"
#include "services/audio/audio_messages.h"
#include "services/audio/tone_sequence.h"

namespace {

constinit tGlobal<tAudioEngine> gAudioEngine{"Audio engine"};
// The task's mailbox, under the kernel lock (read by the wave clock's interrupt).
constinit tMailboxId gAudioMailbox = kNoMailbox;

// Wave clock posts waiting at most; more would only repeat the same work.
constexpr i16 kWaveClockBacklog = 2;


// Runs file work off the CPU; where a host wait is refused (kernel lock held), at once.
template <class F> void FileWork(F&& work) {
    if (!HostWait([&] { work(); })) work();
}

} // namespace

tAudioEngine& AudioEngine() { return *gAudioEngine; }

void BuildAudioEngine() { gAudioEngine.Build(); }

tAudioEngine::tAudioEngine() {
    WaveRing().Reset();
    // The id lives outside the engine, so building one has to clear it; until the task sets its
    // mailbox, ticks and posts go nowhere.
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
        // Shut completes a recording on its first call only, so none may be opened after it.
        if (shut_) return;
        FileWork([&] { opened = wav_.Open(path, kWaveRate); });
    }
    if (opened) {
        DbgPrintf("Sound recording to %s from %u ms", path, unsigned(ClockMilliseconds()));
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
    // Sound off cuts what plays at once. A new level or style waits for the next Play, which hands
    // them over at the start of a sound.
    if (!options_.soundOn) Stop();
}

void tAudioEngine::Play(const tMsgAUPlay& request) {
    if (!options_.soundOn) return;
    tAudioSequenceRef sequence;
    switch (request.kind) {
    case tSoundKind::kAlarm: {
        const u32 style = request.style == kStyleOfRecord ? options_.alarmStyle : request.style;
        // Ids and styles out of range play as 0 (the table's rule).
        sequence = BuildAlarmToneSequence(request.alarmId > 0x7FFFFFFF ? 0 : i32(request.alarmId),
                                          style > 0x7FFFFFFF ? 0 : i32(style));
        break;
    }
    case tSoundKind::kKeyBeep: sequence = KeyBeepSequence(); break;
    case tSoundKind::kKeyFlutter: sequence = KeyFlutterSequence(); break;
    case tSoundKind::kSequence: sequence = request.sequence; break;
    }
    // A null sequence, asked for or left by a failed allocation, silences the player, so the old
    // sound ends in either case.
    player_.Play(sequence, options_.level);
    // The queued buffers of the old sound go; the new one follows the buffer in play.
    WaveRing().Retract();
    // Refills the retracted buffers from the player, which therefore has to be switched to the new
    // sound before this.
    Pump();
}

void tAudioEngine::Stop() {
    player_.Stop();
    WaveRing().Retract();
    Pump();
}

// The caller holds lock_, as Pump and Shut do. With no recording open the played buffers are still
// taken from the ring and their samples dropped.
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
    // The free count is read once, so a buffer that comes free during the loop waits for the next
    // Pump.
    for (u32 free = ring.FreeBuffers(); free > 0; --free) {
        player_.Render(ring.WriteBuffer(), kWaveBufferSamples);
        ring.Commit();
    }
}

void tAudioEngine::Shut() {
    std::lock_guard<std::mutex> hold(lock_);
    if (shut_) return;
    shut_ = true;
    // What was played since the last Pump has to reach the file before it is closed.
    RecordPlayed();
    if (wav_.IsOpen()) {
        bool ok = false;
        FileWork([&] { ok = wav_.Close(); });
        if (ok) {
            DbgPrintf("Sound recording complete at %u ms", unsigned(ClockMilliseconds()));
        } else {
            DbgPrintf("Sound recording: could not be completed");
        }
    }
}

void WaveClockTick() {
    if (!WaveDeviceOpen()) WaveRing().Play(nullptr, kWaveBufferSamples);
    tMailboxId to;
    {
        tKernelLockGuard lock;
        to = gAudioMailbox;
    }
    // The count takes in waiting messages of every kind, which is enough because the task pumps
    // after each message, not just after a tick.
    if (to == kNoMailbox || tMailboxRegistry::GetMessageCount(to) >= kWaveClockBacklog) return;
    tMessageRef<tMsgAUWaveClock> tick;
    if (NewMessage(tick)) tMailboxRegistry::Post(to, tick, kPostTimeoutMs);
}

void AudioEngineStop() {
    if (gAudioEngine.IsBuilt()) AudioEngine().Shut();
}

void AudioAmplifier(u32) {}
