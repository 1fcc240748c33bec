// The player's rendering of a tone sequence into 48 kHz mono 16-bit samples.
//
// RenderToneSamples is a pure function of its state and the nodes the state points at:
// no globals, no kernel calls, no allocation. The caller keeps the sequence alive (holds
// a tAudioSequenceRef) and unchanged while a state renders it, and asks for as many
// samples at a time as it likes (the Audio task takes 20 ms, 960 samples).
//
// What it plays:
//   - A note of f Hz and d ms: exactly d x 48 samples of a sine at
//     0.5 full scale x level / 1024 (level above 2048 counts as 2048, full scale).
//   - A sweep: d x 48 samples whose frequency moves linearly in time from the start
//     to the end frequency.
//   - 0 Hz (a pause) and frequencies above 20 kHz are silent; their segment keeps its
//     length.
//   - The phase runs on across notes and sweeps, so a change of frequency never jumps.
//     Sound never stops or starts with a jump either: a tone that meets silence (a pause,
//     an inaudible frequency, the end of the sequence, or a release) finishes its current
//     half wave at its last frequency (at least 20 Hz) down to 0 inside the silent
//     samples; after the end of the sequence those few samples (under half a period,
//     at most 1200) follow the sequence's own length. Sound after silence starts at
//     phase 0.
//   - Repeat brackets: the end's count n plays the bracket n times (0 once), 0xFFFF
//     for ever. Brackets nest to 8 deep; the start and end of a bracket nested deeper
//     are ignored, so its contents play once. A repeat end without an open bracket is
//     ignored; a bracket still open at the end of the list plays once. A pass of a
//     bracket that yields no sample ends the bracket, so an empty bracket never hangs.
//   - Envelopes are skipped.
#pragma once

#include "services/audio/audio_object.h"

inline constexpr u32 kToneSampleRate = 48000;
inline constexpr u32 kToneSamplesPerMs = kToneSampleRate / 1000;
inline constexpr u32 kToneMaxAudibleHz = 20000;
inline constexpr u32 kToneMaxRepeatDepth = 8;
inline constexpr u16 kToneFullLevel = 1024; // level giving 0.5 full scale

struct tToneRepeatFrame {
    const tAudioObject* start = nullptr; // the repeat start node
    u32 passesDone = 0;
    u64 samplesAtPassStart = 0;
};

// Where a rendering stands. Fill it with StartToneRender; its fields are the renderer's.
struct tToneRenderState {
    const tAudioObject* next = nullptr; // the next node to take
    bool listDone = true;               // no more nodes to take
    bool releasing = false;             // a release was asked for

    // The segment being played: samples left of total, the phase step (cycles per
    // sample) at its first sample and its change per sample, and whether it is silent.
    u32 segmentLeft = 0;
    u32 segmentTotal = 0;
    f64 firstStep = 0;
    f64 stepChange = 0;
    bool segmentSilent = true;
    bool sweepMayBeInaudible = false; // the segment crosses 20 kHz: checked per sample

    // The oscillator: phase in cycles (0 <= phase < 1 while sounding), whether the last
    // sample was of a tone, and the half wave's end while it dies away.
    f64 phase = 0;
    f64 step = 0;
    bool sounding = false;
    f64 dieAwayEnd = 0; // 0: not dying away
    f32 amplitude = 0;

    tToneRepeatFrame frames[kToneMaxRepeatDepth];
    u32 depth = 0;        // open brackets in frames
    u32 ignoredDepth = 0; // open brackets nested deeper than kToneMaxRepeatDepth

    u64 samplesDone = 0;
};

// Starts rendering a sequence (null: nothing) at a level (kToneFullLevel = 1024 gives
// 0.5 full scale).
void StartToneRender(tToneRenderState& state, const tAudioSequence* sequence, u16 level);

// Writes up to `count` next samples into out and returns how many it wrote: fewer than
// count only when the sound is over (the rest of out is left as it was).
u32 RenderToneSamples(tToneRenderState& state, i16* out, u32 count);

// Stops at once, but without a click: takes no more nodes and lets the tone sounding
// now finish its half wave.
void ReleaseToneRender(tToneRenderState& state);

// True when RenderToneSamples has nothing more to give.
bool ToneRenderFinished(const tToneRenderState& state);
