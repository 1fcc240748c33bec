/*
 * Renders a tone sequence into 16-bit samples, with all progress kept in the caller's state, so a
 * sound can be cut into buffers anywhere. RenderToneSamples gets segments from TakeSegment, which
 * turns notes and sweeps into sample counts and follows the repeat brackets, and fills the output
 * by one of three loops: silence, tone, or a sweep that is partly inaudible. The phase runs on
 * between adjoining tones, and a tone that stops is carried to the end of its half wave, so
 * neither makes a jump. StartToneRender has to come first.
 */
#include "services/audio/tone_render.h"

#include <cmath>
#include <cstring>

namespace {

constexpr f64 kTwoPi = 6.283185307179586;
// Limits in cycles per sample, the unit of step, so the two compare directly.
constexpr f64 kMaxAudibleStep = f64(kToneMaxAudibleHz) / kToneSampleRate;
// At 20 Hz a half wave takes 25 ms, which bounds how long a die-away can last even after a sweep
// near 0 Hz.
constexpr f64 kMinDieAwayStep = 20.0 / kToneSampleRate;

inline i16 SampleAt(f32 amplitude, f64 phase) {
    const f32 v = amplitude * std::sin(static_cast<f32>(kTwoPi * phase));
    // Rounds to nearest, as the cast alone cuts towards zero: 2.6 gives 3 and -2.6 gives -3.
    // StartToneRender holds the amplitude to 32767, so the result fits.
    return static_cast<i16>(v >= 0 ? static_cast<i32>(v + 0.5f) : static_cast<i32>(v - 0.5f));
}

inline f64 StepOfHz(f64 hz) { return hz / kToneSampleRate; }

// One sample of a tone at `step` cycles per sample.
inline i16 ToneSample(tToneRenderState& s, f64 step) {
    const i16 v = SampleAt(s.amplitude, s.phase);
    s.phase += step;
    // Phase is a fraction of one wave. With steps below 1 a single subtraction is enough: 0.75 +
    // 0.5 becomes 0.25.
    if (s.phase >= 1) s.phase -= 1;
    s.step = step;
    s.sounding = true;
    s.dieAwayEnd = 0;
    return v;
}

// One sample of silence: a tone that was sounding runs on to the end of its half wave.
inline i16 SilentSample(tToneRenderState& s) {
    if (!s.sounding) return 0;
    // An end of 0 marks the first silent sample after a tone. The next zero crossing is then
    // picked once: phase 0.3 runs on to 0.5, phase 0.7 to 1.
    if (s.dieAwayEnd == 0) {
        if (s.step < kMinDieAwayStep) s.step = kMinDieAwayStep;
        s.dieAwayEnd = s.phase < 0.5 ? 0.5 : 1.0;
        // Exactly on a crossing the wave is already at zero, so the check below ends the tone at
        // once instead of playing another half wave.
        if (s.phase == 0 || s.phase == 0.5) s.phase = s.dieAwayEnd;
    }
    if (s.phase >= s.dieAwayEnd) {
        s.sounding = false;
        s.dieAwayEnd = 0;
        s.phase = 0;
        return 0;
    }
    const i16 v = SampleAt(s.amplitude, s.phase);
    s.phase += s.step;
    return v;
}

void RenderSilent(tToneRenderState& s, i16* out, u32 n) {
    u32 i = 0;
    for (; i < n && s.sounding; ++i) out[i] = SilentSample(s);
    if (i < n) std::memset(out + i, 0, (n - i) * sizeof(i16));
}

// A note, or a sweep that stays audible: the hot loop.
void RenderTone(tToneRenderState& s, i16* out, u32 n) {
    // Samples of this segment already rendered: with 960 in total and 480 left, a sweep goes on
    // from its step 480.
    const u32 first = s.segmentTotal - s.segmentLeft;
    const f32 amplitude = s.amplitude;
    f64 phase = s.phase;
    f64 step = s.firstStep + s.stepChange * first;
    if (s.stepChange == 0) {
        for (u32 i = 0; i < n; ++i) {
            out[i] = SampleAt(amplitude, phase);
            phase += step;
            if (phase >= 1) phase -= 1;
        }
    } else {
        for (u32 i = 0; i < n; ++i) {
            // Worked out from the segment's start, not added up, so rounding errors do not build
            // up over a long sweep.
            step = s.firstStep + s.stepChange * (first + i);
            out[i] = SampleAt(amplitude, phase);
            phase += step;
            if (phase >= 1) phase -= 1;
        }
    }
    s.phase = phase;
    s.step = step;
    s.sounding = true;
    s.dieAwayEnd = 0;
}

// A sweep that crosses the audible limit: decided sample by sample.
void RenderMixed(tToneRenderState& s, i16* out, u32 n) {
    const u32 first = s.segmentTotal - s.segmentLeft;
    for (u32 i = 0; i < n; ++i) {
        const f64 step = s.firstStep + s.stepChange * (first + i);
        out[i] = step <= kMaxAudibleStep ? ToneSample(s, step) : SilentSample(s);
    }
}

void BeginSegment(tToneRenderState& s, u32 samples, f64 startHz, f64 endHz, bool silent) {
    s.segmentLeft = s.segmentTotal = samples;
    s.segmentSilent = silent;
    s.firstStep = StepOfHz(startHz);
    // Samples must not be 0; TakeSegment skips such nodes. The end frequency itself is not
    // reached: 100 to 200 Hz over 4 samples steps through 100, 125, 150 and 175.
    s.stepChange = (StepOfHz(endHz) - StepOfHz(startHz)) / samples;
    s.sweepMayBeInaudible = !silent && (startHz > kToneMaxAudibleHz || endHz > kToneMaxAudibleHz);
}

// A repeat end: another pass, or the bracket is over.
void EndOfBracket(tToneRenderState& s, u16 count) {
    // Starts that found the stack full are the innermost, so their ends come first and are only
    // counted off; such a bracket plays once.
    if (s.ignoredDepth > 0) {
        --s.ignoredDepth;
        return;
    }
    if (s.depth == 0) return; // no open bracket
    tToneRepeatFrame& frame = s.frames[s.depth - 1];
    ++frame.passesDone;
    const bool yielded = s.samplesDone > frame.samplesAtPassStart;
    // The count is the total number of passes: 3 goes back after passes 1 and 2 and ends after the
    // third. A count of 0 plays as 1.
    const bool again = count == kRepeatForever || frame.passesDone < u32(count ? count : 1);
    if (yielded && again) {
        frame.samplesAtPassStart = s.samplesDone;
        // Goes back to the node after the start, since taking the start again would open a second
        // frame.
        s.next = frame.start->Next();
    } else {
        --s.depth;
    }
}

// Takes nodes until one gives samples; false at the end of the list (or after a
// release). A bracket goes back only after a pass that gave samples, and those come
// again on the next pass, so this loop always ends.
bool TakeSegment(tToneRenderState& s) {
    while (!s.releasing && s.next) {
        const tAudioObject* node = s.next;
        s.next = node->Next();
        switch (node->Type()) {
        case kAudioNote: {
            auto& note = static_cast<const tAudioNote&>(*node);
            const u32 samples = u32(note.duration) * kToneSamplesPerMs;
            if (samples == 0) break;
            const bool silent = note.frequency == 0 || note.frequency > kToneMaxAudibleHz;
            BeginSegment(s, samples, note.frequency, note.frequency, silent);
            return true;
        }
        case kAudioSweep: {
            auto& sweep = static_cast<const tAudioSweep&>(*node);
            const u32 samples = u32(sweep.duration) * kToneSamplesPerMs;
            if (samples == 0) break;
            // Silent as a whole only when both ends are 0 or both lie above the limit; with one
            // end above it, RenderMixed decides.
            const bool silent = (sweep.startFrequency == 0 && sweep.endFrequency == 0) ||
                                (sweep.startFrequency > kToneMaxAudibleHz &&
                                 sweep.endFrequency > kToneMaxAudibleHz);
            BeginSegment(s, samples, sweep.startFrequency, sweep.endFrequency, silent);
            return true;
        }
        case kAudioRepeatStart:
            if (s.depth < kToneMaxRepeatDepth)
                s.frames[s.depth++] = {node, 0, s.samplesDone};
            else
                ++s.ignoredDepth;
            break;
        case kAudioRepeatEnd:
            EndOfBracket(s, static_cast<const tAudioRepeatEnd&>(*node).count);
            break;
        default: break; // envelopes: skipped
        }
    }
    s.listDone = true;
    s.next = nullptr;
    return false;
}

} // namespace

void StartToneRender(tToneRenderState& state, const tAudioSequence* sequence, u16 level) {
    // Also clears the phase and any die-away, so a replaced sound is cut off, not run out.
    state = tToneRenderState{};
    state.next = sequence ? sequence->First() : nullptr;
    state.listDone = false;
    const u32 amplitude = u32(level) * 16;
    // Level 1024 gives 16384; 2048 would give 32768, one too many for a sample, and is held at
    // 32767.
    state.amplitude = static_cast<f32>(amplitude > 32767 ? 32767 : amplitude);
}

u32 RenderToneSamples(tToneRenderState& s, i16* out, u32 count) {
    u32 done = 0;
    while (done < count) {
        if (s.segmentLeft == 0 && !TakeSegment(s)) {
            // The end: the last tone dies away after the sequence's own samples.
            while (done < count && s.sounding) {
                const i16 v = SilentSample(s);
                // The call that ends the die-away returns a 0 that is not part of the sound.
                // Leaving it out keeps the count short, which tells the caller that all is over.
                if (!s.sounding) break;
                out[done++] = v;
            }
            break;
        }
        // Stops at whichever ends first, the buffer or the segment; a segment cut short goes on in
        // the next call.
        const u32 n = count - done < s.segmentLeft ? count - done : s.segmentLeft;
        if (s.segmentSilent)
            RenderSilent(s, out + done, n);
        else if (s.sweepMayBeInaudible)
            RenderMixed(s, out + done, n);
        else
            RenderTone(s, out + done, n);
        done += n;
        s.segmentLeft -= n;
        // Pauses count too, so a bracket holding nothing but a pause still repeats.
        s.samplesDone += n;
    }
    return done;
}

// Drops the rest of the segment and keeps TakeSegment from taking more nodes, so the next render
// only lets a sounding tone die away.
void ReleaseToneRender(tToneRenderState& state) {
    state.releasing = true;
    state.segmentLeft = 0;
}

bool ToneRenderFinished(const tToneRenderState& state) {
    // The end of the list is not enough, as the last tone may still be dying away into a later
    // buffer.
    return state.listDone && state.segmentLeft == 0 && !state.sounding;
}
