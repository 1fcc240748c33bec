// Helpers of the tone rendering tests: lists from stream words, renderings in chunks or
// sample by sample (recording where each segment starts), and measurements of a sine.
#pragma once

#include "lib/settings/packed_options.h"
#include "services/audio/tone_render.h"
#include "services/audio/tone_sequence.h"

#include <cmath>
#include <vector>

inline tAudioSequenceRef ToneListOfWords(const std::vector<u16>& words) {
    tPackedOptions stream;
    for (u16 w : words) stream << w;
    return ReadToneSequence(stream);
}

struct tRendering {
    std::vector<i16> samples;
    std::vector<u32> segmentStarts; // sample index where each segment began
    std::vector<u32> segmentLengths;
    u64 sequenceSamples = 0; // the sequence's own samples (the die-away tail not counted)
    bool finished = false;
};

// Renders up to `limit` samples `chunk` at a time.
inline tRendering RenderTones(const tAudioSequence* sequence, u16 level, size_t limit, u32 chunk) {
    tRendering r;
    tToneRenderState state;
    StartToneRender(state, sequence, level);
    r.samples.resize(limit);
    size_t done = 0;
    while (done < limit) {
        const u32 ask = static_cast<u32>(std::min<size_t>(chunk, limit - done));
        const u32 got = RenderToneSamples(state, r.samples.data() + done, ask);
        if (chunk == 1 && got == 1 && state.segmentLeft + 1 == state.segmentTotal) {
            r.segmentStarts.push_back(static_cast<u32>(done));
            r.segmentLengths.push_back(state.segmentTotal);
        }
        done += got;
        if (got < ask) break;
    }
    r.samples.resize(done);
    r.sequenceSamples = state.samplesDone;
    r.finished = ToneRenderFinished(state);
    return r;
}

// Times (in samples, interpolated) where the signal crosses zero between samples
// from..to-1.
inline std::vector<double> ZeroCrossings(const std::vector<i16>& s, size_t from, size_t to) {
    std::vector<double> t;
    for (size_t i = from; i + 1 < to; ++i) {
        const int a = s[i], b = s[i + 1];
        if ((a <= 0 && b > 0) || (a >= 0 && b < 0)) t.push_back(double(i) + double(a) / double(a - b));
    }
    return t;
}

// The frequency (Hz) of a steady sine between samples from and to; 0 without two
// crossings.
inline double MeasuredHz(const std::vector<i16>& s, size_t from, size_t to) {
    std::vector<double> t = ZeroCrossings(s, from, to);
    if (t.size() < 2) return 0;
    return double(t.size() - 1) / 2 / (t.back() - t.front()) * kToneSampleRate;
}

// The largest change from one sample to the next.
inline int LargestStep(const std::vector<i16>& s) {
    int most = 0;
    for (size_t i = 1; i < s.size(); ++i) most = std::max(most, std::abs(s[i] - s[i - 1]));
    return most;
}

// The largest step of a sine of this amplitude and frequency, plus rounding.
inline int SineStepBound(double amplitude, double hz) {
    return int(std::ceil(amplitude * 2 * M_PI * hz / kToneSampleRate)) + 2;
}
