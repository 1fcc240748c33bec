/*
 * Holds one tone sequence and turns it into samples on demand. Play keeps a reference and starts
 * the render state on the sequence; each Render carries the state on by one buffer and lets the
 * sequence go once it has ended.
 */
#include "services/audio/tone_player.h"

#include <cstring>
#include <initializer_list>

namespace {

struct tNote {
    u16 hz, ms;
};

// A note that cannot be allocated is left out (Append refuses null).
tAudioSequenceRef SequenceOfNotes(std::initializer_list<tNote> notes) {
    tAudioSequenceRef sequence = NewAudioSequence();
    if (!sequence) return sequence;
    for (const tNote& n : notes) sequence->Append(new tAudioNote(n.hz, n.ms));
    return sequence;
}

} // namespace

tAudioSequenceRef KeyBeepSequence() { return SequenceOfNotes({{kKeyBeepHz, kKeyBeepMs}}); }

tAudioSequenceRef KeyFlutterSequence() {
    return SequenceOfNotes({{kKeyFlutterHz, kKeyFlutterMs}, {0, kKeyFlutterMs}, {kKeyFlutterHz, kKeyFlutterMs}});
}

void tTonePlayer::Play(const tAudioSequenceRef& sequence, u16 level) {
    sequence_ = sequence;
    StartToneRender(state_, sequence_.Get(), level);
}

void tTonePlayer::Stop() {
    // The state leaves the nodes before the reference that keeps them alive is dropped.
    StartToneRender(state_, nullptr, 0);
    sequence_.Reset();
}

void tTonePlayer::Render(i16* out, u32 count) {
    u32 done = 0;
    if (sequence_) {
        done = RenderToneSamples(state_, out, count);
        if (done < count || ToneRenderFinished(state_)) Stop();
    }
    // A sound ending after 300 of 480 samples leaves 180 to zero; with no sequence the whole
    // buffer is zeroed.
    if (done < count) std::memset(out + done, 0, size_t(count - done) * sizeof(i16));
}
