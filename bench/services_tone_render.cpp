// Rendering every built-in tone sequence (the forever ones for 2 s) in 20 ms buffers,
// against a plain sinf loop making as many samples:
// `ratio tone_render <value> vs sinf_loop`.
#include "ratio.h"

#include "services/audio/tone_render.h"
#include "services/audio/tone_sequence.h"
#include "services/audio/tone_table.h"

#include <cmath>
#include <vector>

namespace {

constexpr u32 kBuffer = 960;
constexpr u32 kForeverSamples = 2 * kToneSampleRate;

std::vector<tAudioSequenceRef>& Sequences() {
    static std::vector<tAudioSequenceRef> all = [] {
        std::vector<tAudioSequenceRef> v;
        for (i32 alarm = 0; alarm < kToneAlarmCount; ++alarm)
            for (i32 style = 0; style < kToneStyleCount; ++style)
                v.push_back(BuildAlarmToneSequence(alarm, style));
        return v;
    }();
    return all;
}

// Renders every sequence, at most kForeverSamples each; the number of samples made.
u64 RenderAll(i16* buffer) {
    u64 total = 0;
    for (const tAudioSequenceRef& s : Sequences()) {
        tToneRenderState state;
        StartToneRender(state, s.Get(), kToneFullLevel);
        u32 made = 0;
        while (made < kForeverSamples) {
            const u32 got = RenderToneSamples(state, buffer, kBuffer);
            benchmark::DoNotOptimize(buffer);
            made += got;
            if (got < kBuffer) break;
        }
        total += made;
    }
    return total;
}

u64 SampleCount() {
    static const u64 count = [] {
        std::vector<i16> buffer(kBuffer);
        return RenderAll(buffer.data());
    }();
    return count;
}

void BM_ToneRender(benchmark::State& state) {
    std::vector<i16> buffer(kBuffer);
    for (auto _ : state) benchmark::DoNotOptimize(RenderAll(buffer.data()));
    state.counters["samples"] = double(SampleCount());
}

// The baseline: the same number of samples of one sine, in the same buffers.
void BM_SinfLoop(benchmark::State& state) {
    std::vector<i16> buffer(kBuffer);
    const u64 samples = SampleCount();
    for (auto _ : state) {
        float phase = 0;
        const float step = 2 * float(M_PI) * 1000.0f / kToneSampleRate;
        for (u64 done = 0; done < samples; done += kBuffer) {
            for (u32 i = 0; i < kBuffer; ++i) {
                buffer[i] = static_cast<i16>(16384.0f * sinf(phase));
                phase += step;
                if (phase > 2 * float(M_PI)) phase -= 2 * float(M_PI);
            }
            benchmark::DoNotOptimize(buffer.data());
        }
    }
}

BENCHMARK(BM_ToneRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SinfLoop)->Unit(benchmark::kMillisecond);

} // namespace

FF_BENCHMARK_MAIN({"tone_render", "BM_ToneRender", "BM_SinfLoop", "sinf_loop"})
