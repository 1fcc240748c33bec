// What the Audio task plays: one tone sequence at a time (an alarm's in a style, a key
// feedback, or one a caller built), rendered buffer by buffer into the wave output.
#pragma once

#include "kernel/types.h"
#include "services/audio/audio_object.h"
#include "services/audio/tone_render.h"

// The key feedbacks, in Hz and ms.
inline constexpr u16 kKeyBeepHz = 2048;
inline constexpr u16 kKeyBeepMs = 40;
inline constexpr u16 kKeyFlutterHz = 512;
inline constexpr u16 kKeyFlutterMs = 30; // a note, a pause and a note of this length

// The key feedbacks as tone sequences (null when the heap is exhausted).
tAudioSequenceRef KeyBeepSequence();
tAudioSequenceRef KeyFlutterSequence();

class tTonePlayer {
public:
    tTonePlayer() = default;
    tTonePlayer(const tTonePlayer&) = delete;
    tTonePlayer& operator=(const tTonePlayer&) = delete;

    // Replaces what plays with the sequence from its start (null: nothing plays), at
    // `level` (1024: half of full scale).
    void Play(const tAudioSequenceRef& sequence, u16 level);
    void Stop();
    bool Playing() const { return sequence_.Get() != nullptr; }

    // The next `count` samples; silence once the sequence has ended.
    void Render(i16* out, u32 count);

private:
    tAudioSequenceRef sequence_;
    tToneRenderState state_;
};
