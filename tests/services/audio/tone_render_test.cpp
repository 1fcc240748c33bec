// The player's rendering of hand-made lists: lengths, repeats and their nesting, silence,
// level, release, and that the chunking of the calls changes nothing.
#include "tone_render_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Words = std::vector<u16>;

// As a repeat count this word loops a bracket without end, while 0xFFFE, used further down, is
// still a finite count.
constexpr u16 F = kRepeatForever;

// Each list is a stream of words: 0 starts a note (Hz, ms), 1 opens a bracket, 2 closes it with a
// count, 3 is skipped with its five words, 4 starts a sweep (from Hz, to Hz, ms), and 5 ends the
// list. A millisecond is 48 samples, so a 10 ms note gives 480.
TEST(ToneRender, LengthsOfRepeatsNestingAndOddLists) {
    struct Case {
        const char* name;
        Words words;
        u64 samples; // the sequence's own samples
    };
    // In "nested 2 in 3" an outer pass is two 1 ms notes plus one more, 2 * 48 + 48 = 144 samples,
    // and three passes give 432. A forever bracket whose pass yields no samples must be left, or
    // rendering would never return; the 48 samples expected there come from the note after it.
    const Case cases[] = {
        {"empty", {5}, 0},
        {"one note", {0, 1000, 10, 5}, 480},
        {"a pause keeps its length", {0, 0, 10, 5}, 480},
        {"inaudible note keeps its length", {0, 20001, 10, 5}, 480},
        {"zero duration", {0, 1000, 0, 0, 0, 3, 5}, 144},
        {"count 3 plays three times", {1, 0, 1000, 10, 2, 3, 5}, 3 * 480},
        {"count 1 plays once", {1, 0, 1000, 10, 2, 1, 5}, 480},
        {"count 0 plays once", {1, 0, 1000, 10, 2, 0, 5}, 480},
        {"nested 2 in 3", {1, 1, 0, 1000, 1, 2, 2, 0, 500, 1, 2, 3, 5}, 3 * (2 * 48 + 48)},
        {"repeat end without start", {0, 1000, 1, 2, 5, 5}, 48},
        {"repeat start never closed", {1, 0, 1000, 1, 5}, 48},
        {"envelope skipped", {0, 1000, 1, 3, 9, 9, 9, 9, 9, 0, 1000, 1, 5}, 96},
        {"sweep", {4, 100, 900, 7, 5}, 7 * 48},
        {"empty forever bracket ends", {1, 0, 1000, 0, 2, F, 0, 500, 1, 5}, 48},
        {"brackets of nothing end", {1, 1, 2, F, 2, F, 5}, 0},
        {"alarm 12's pause of 0", {0, 0, 0, 5}, 0},
        {"long notes", {0, 1000, 0xFFFF, 5}, u64(0xFFFF) * 48},
    };
    for (const Case& c : cases) {
        tAudioSequenceRef list = ToneListOfWords(c.words);
        // The limit must exceed the longest list, 65535 ms * 48 = 3,145,680 samples, or that
        // rendering would be cut off before it finished.
        tRendering r = RenderTones(list.Get(), kToneFullLevel, 4'000'000, 960);
        EXPECT_EQ(r.sequenceSamples, c.samples) << c.name;
        EXPECT_TRUE(r.finished) << c.name;
        // After the sequence only the dying half wave of a 500 Hz or 1000 Hz tone.
        EXPECT_LE(r.samples.size(), c.samples + 48) << c.name;
    }
}

// Brackets nested deeper than 8 play once: nine brackets of count 2 give 2^8 passes.
TEST(ToneRender, BracketsDeeperThanEightPlayOnce) {
    for (int depth : {8, 9, 12}) {
        Words words;
        for (int i = 0; i < depth; ++i) words.push_back(kAudioRepeatStart);
        words.insert(words.end(), {0, 1000, 1});
        // Each pair is a repeat end with count 2. The ends beyond the eighth level must still pair
        // with their own starts, or the number of passes would change with depth.
        for (int i = 0; i < depth; ++i) words.insert(words.end(), {2, 2});
        // This note lies outside all brackets and so adds 48 samples once: 256 passes and this one
        // make 257 * 48 = 12336 at every depth.
        words.insert(words.end(), {0, 500, 1, 5});
        tAudioSequenceRef list = ToneListOfWords(words);
        tRendering r = RenderTones(list.Get(), kToneFullLevel, 1'000'000, 960);
        EXPECT_EQ(r.sequenceSamples, (256u + 1u) * 48u) << depth;
    }
}

TEST(ToneRender, ForeverSequencesFillEveryBuffer) {
    const Words cases[] = {
        {1, 0, 1000, 10, 2, F, 5},
        {1, 0, 0, 7, 2, F, 5},                                     // silence for ever
        {1, 1, 0, 1000, 0, 2, F, 0, 300, 1, 2, F, 5},              // an empty inner one ends
        {1, 1, 0, 1000, 3, 2, 0xFFFE, 2, F, 5},                    // counted inside for ever
        {0, 440, 1, 1, 4, 20, 30, 1, 2, F, 5},
    };
    for (const Words& words : cases) {
        tAudioSequenceRef list = ToneListOfWords(words);
        tToneRenderState state;
        StartToneRender(state, list.Get(), kToneFullLevel);
        std::vector<i16> buffer(960);
        // One state carries through all calls, 3000 * 960 samples or 60 s of sound. A count below
        // 960 would mean the sequence had ended.
        for (int i = 0; i < 3000; ++i) ASSERT_EQ(RenderToneSamples(state, buffer.data(), 960), 960u) << i;
        EXPECT_FALSE(ToneRenderFinished(state));
    }
}

// Chunks of any size give the same samples as one sample at a time.
TEST(ToneRender, ChunkingChangesNothing) {
    // The list lasts 3 + 5 + 2 + 3 * (1 + 4) + 2 = 27 ms, or 1296 samples, and mixes audible,
    // silent and repeated parts with sweeps, one of them crossing 20 kHz.
    tAudioSequenceRef list = ToneListOfWords(
        {0, 1000, 3, 4, 200, 3000, 5, 0, 0, 2, 1, 0, 21000, 1, 4, 19000, 21000, 4, 2, 3, 0, 700, 2, 5});
    tRendering one = RenderTones(list.Get(), 700, 100'000, 1);
    // Chunks of 7 do not divide the 48 samples of a millisecond, so calls end inside segments; 960
    // spans several segments, and 100,000 takes the whole list in one call.
    for (u32 chunk : {7u, 960u, 100'000u}) {
        tRendering r = RenderTones(list.Get(), 700, 100'000, chunk);
        EXPECT_EQ(r.samples, one.samples) << chunk;
        EXPECT_EQ(r.sequenceSamples, one.sequenceSamples);
    }
}

TEST(ToneRender, LevelScalesHalfFullScale) {
    struct Case {
        u16 level;
        int peakLow, peakHigh;
    };
    // The peak is 16 per level step: 512 gives 8192 and 1024 gives 16384. Level 2048 reaches the
    // i16 limit, and higher levels must stay there instead of wrapping.
    const Case cases[] = {
        {0, 0, 0}, {1, 15, 16}, {512, 8180, 8192}, {1024, 16370, 16384}, {2048, 32740, 32767},
        {0xFFFF, 32740, 32767},
    };
    tAudioSequenceRef list = ToneListOfWords({0, 1000, 100, 5});
    for (const Case& c : cases) {
        tRendering r = RenderTones(list.Get(), c.level, 100'000, 960);
        int peak = 0;
        for (i16 v : r.samples) peak = std::max(peak, std::abs(int(v)));
        EXPECT_GE(peak, c.peakLow) << c.level;
        EXPECT_LE(peak, c.peakHigh) << c.level;
        // Levels 0 and 1 compare the measurement with itself, so pitch is really checked from 512
        // up. At level 0 there are no crossings and MeasuredHz returns 0.
        EXPECT_NEAR(MeasuredHz(r.samples, 0, 4800), c.level > 100 ? 1000 : MeasuredHz(r.samples, 0, 4800), 5);
    }
}

// Sound meets silence without a jump: the tone finishes its half wave inside the pause,
// and sound after silence starts at 0.
TEST(ToneRender, EdgesToAndFromSilence) {
    struct Case {
        const char* name;
        Words words;
        size_t silentFrom, silentTo; // samples that must end up silent
        double hz;                   // the highest frequency
        size_t soundAt;              // a sample index that sounds again (0: none)
    };
    // silentFrom is the edge plus the longest half wave that may still ring: 480 + 24 after 1000
    // Hz, since 48000 / 2000 = 24. The sweep from 19000 to 21000 Hz passes 20 kHz halfway through
    // its 480 samples, hence 240 + 2. The one falling to 0 Hz is allowed 1200, the half wave of 20
    // Hz.
    const Case cases[] = {
        {"note pause note", {0, 1000, 10, 0, 0, 10, 0, 1000, 10, 5}, 480 + 24, 960, 1000, 961},
        {"above 20 kHz", {0, 1234, 10, 0, 30000, 10, 0, 1234, 10, 5}, 480 + 20, 960, 1234, 961},
        {"sweep out of hearing", {4, 19000, 21000, 10, 0, 440, 10, 5}, 240 + 2, 480, 20000, 481},
        {"sweep into hearing", {4, 22000, 18000, 10, 5}, 0, 240, 20000, 0},
        {"silent sweep", {0, 500, 10, 4, 0, 0, 10, 0, 500, 1, 5}, 480 + 48, 960, 500, 961},
        {"sweep down to 0 Hz", {4, 200, 0, 10, 0, 0, 20, 5}, 480 + 1200, 1440, 200, 0},
    };
    for (const Case& c : cases) {
        tAudioSequenceRef list = ToneListOfWords(c.words);
        tRendering r = RenderTones(list.Get(), kToneFullLevel, 100'000, 960);
        // Checked first because the loop below indexes up to silentTo.
        ASSERT_GE(r.samples.size(), c.silentTo) << c.name;
        for (size_t i = c.silentFrom; i < c.silentTo; ++i) ASSERT_EQ(r.samples[i], 0) << c.name << " at " << i;
        EXPECT_LE(LargestStep(r.samples), SineStepBound(16384, c.hz)) << c.name;
        if (c.soundAt) {
            EXPECT_EQ(r.samples[c.soundAt - 1], 0) << c.name; // starts at phase 0
            EXPECT_NE(r.samples[c.soundAt], 0) << c.name;
        }
        // The end dies away to 0 too.
        EXPECT_LE(std::abs(r.samples.back()), SineStepBound(16384, c.hz)) << c.name;
    }
}

TEST(ToneRender, ReleaseFinishesTheHalfWaveAndEnds) {
    for (u16 hz : {440, 1000, 20, 20000}) {
        tAudioSequenceRef list = ToneListOfWords({1, 0, hz, 100, 2, F, 5});
        tToneRenderState state;
        StartToneRender(state, list.Get(), kToneFullLevel);
        std::vector<i16> s(1003 + 2000, 7);
        // For 1000 Hz the 1003 samples stop 43 samples into a 48-sample period, so the release
        // comes in the middle of a half wave.
        ASSERT_EQ(RenderToneSamples(state, s.data(), 1003), 1003u);
        ReleaseToneRender(state);
        // The bracket repeats for ever, so only the release can end it. The 2000 samples asked for
        // exceed the longest tail allowed, 48000 / 40 + 1 = 1201 at 20 Hz.
        const u32 tail = RenderToneSamples(state, s.data() + 1003, 2000);
        EXPECT_LE(tail, kToneSampleRate / (2 * hz) + 1) << hz;
        EXPECT_TRUE(ToneRenderFinished(state));
        s.resize(1003 + tail);
        EXPECT_LE(LargestStep(s), SineStepBound(16384, hz)) << hz;
        EXPECT_LE(std::abs(s.back()), SineStepBound(16384, hz)) << hz;
        // Once finished, the state stays finished and further calls give no samples.
        EXPECT_EQ(RenderToneSamples(state, s.data(), 10), 0u);
    }
}

// A null sequence counts as finished from the start, and the caller's buffer is left as it was,
// not filled with silence.
TEST(ToneRender, NoSequenceRendersNothing) {
    tToneRenderState state;
    StartToneRender(state, nullptr, kToneFullLevel);
    i16 out[4] = {1, 2, 3, 4};
    EXPECT_EQ(RenderToneSamples(state, out, 4), 0u);
    EXPECT_EQ(out[0], 1);
    EXPECT_TRUE(ToneRenderFinished(state));
}

} // namespace
