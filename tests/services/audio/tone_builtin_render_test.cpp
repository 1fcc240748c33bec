// Every built-in sequence rendered: each note and sweep at its length to the sample and
// its frequency within 0.5 %, sweeps moving one way, pauses silent, no jump at any edge,
// brackets repeated, and the same samples however the renderer is called.
#include "services/audio/tone_table.h"
#include "tone_render_support.h"

#include <gtest/gtest.h>

namespace {

struct tPlannedSegment {
    u32 type; // kAudioNote or kAudioSweep
    double fromHz, toHz;
    u32 samples;
};

// What the table's records should play: the bracket (every bracketed entry is a forever
// bracket around the whole sequence) `passes` times. Zero-length steps give nothing.
std::vector<tPlannedSegment> Plan(i32 alarm, i32 style, int passes, bool* forever) {
    std::vector<tPlannedSegment> once;
    *forever = false;
    for (const tToneRecord* r = BuiltInToneRecords(alarm, style); r->type != kAudioEnd; ++r) {
        if (r->type == kAudioRepeatEnd) *forever = r->repeatCount == kRepeatForever;
        if ((r->type != kAudioNote && r->type != kAudioSweep) || r->duration == 0) continue;
        const double to = r->type == kAudioSweep ? r->endFrequency : r->frequency;
        once.push_back({r->type, double(r->frequency), to, r->duration * kToneSamplesPerMs});
    }
    std::vector<tPlannedSegment> plan;
    for (int p = 0; p < (*forever ? passes : 1); ++p) plan.insert(plan.end(), once.begin(), once.end());
    return plan;
}

void CheckNote(const std::vector<i16>& s, size_t from, const tPlannedSegment& seg, const std::string& where) {
    if (seg.fromHz == 0) {
        // Silent once the tone before has died away (under half a period).
        size_t i = from;
        while (i < from + seg.samples && s[i] != 0) ++i;
        EXPECT_LE(i - from, 1200u) << where;
        for (; i < from + seg.samples; ++i) ASSERT_EQ(s[i], 0) << where << " at " << i - from;
        return;
    }
    const double hz = MeasuredHz(s, from, from + seg.samples);
    EXPECT_NEAR(hz, seg.fromHz, seg.fromHz * 0.005) << where;
}

void CheckSweep(const std::vector<i16>& s, size_t from, const tPlannedSegment& seg, const std::string& where) {
    const std::vector<double> t = ZeroCrossings(s, from, from + seg.samples);
    ASSERT_GE(t.size(), 10u) << where;
    const double direction = seg.toHz > seg.fromHz ? 1 : -1;
    double previous = 0;
    for (size_t k = 0; k + 1 < t.size(); ++k) {
        const double measured = kToneSampleRate / (2 * (t[k + 1] - t[k]));
        const double mid = (t[k] + t[k + 1]) / 2 - double(from);
        const double expected = seg.fromHz + (seg.toHz - seg.fromHz) * (mid - 0.5) / seg.samples;
        ASSERT_NEAR(measured, expected, expected * 0.005) << where << " half wave " << k;
        // One way only (half waves measure to about 1e-4).
        if (k > 0) {
            ASSERT_GE(direction * (measured - previous), -measured * 5e-4) << where << " half wave " << k;
        }
        previous = measured;
    }
}

TEST(ToneBuiltIns, EverySequencePlaysItsNotesAndSweeps) {
    for (i32 alarm = 0; alarm < kToneAlarmCount; ++alarm) {
        for (i32 style = 0; style < kToneStyleCount; ++style) {
            const std::string name = "alarm " + std::to_string(alarm) + " style " + std::to_string(style);
            bool forever = false;
            const std::vector<tPlannedSegment> plan = Plan(alarm, style, 2, &forever);
            size_t planned = 0;
            double highest = 20;
            for (const tPlannedSegment& seg : plan) {
                planned += seg.samples;
                highest = std::max({highest, seg.fromHz, seg.toHz});
            }
            tAudioSequenceRef list = BuildAlarmToneSequence(alarm, style);
            tRendering r = RenderTones(list.Get(), kToneFullLevel, planned + 2400, 1);

            // Lengths to the sample: every segment, and the whole.
            ASSERT_GE(r.segmentLengths.size(), plan.size()) << name;
            size_t at = 0;
            for (size_t i = 0; i < plan.size(); ++i) {
                ASSERT_EQ(r.segmentStarts[i], at) << name << " segment " << i;
                ASSERT_EQ(r.segmentLengths[i], plan[i].samples) << name << " segment " << i;
                at += plan[i].samples;
            }
            if (forever) {
                EXPECT_EQ(r.samples.size(), planned + 2400) << name;
                EXPECT_FALSE(r.finished) << name;
            } else {
                EXPECT_EQ(r.segmentLengths.size(), plan.size()) << name;
                EXPECT_EQ(r.sequenceSamples, planned) << name;
                EXPECT_TRUE(r.finished) << name;
                const double lastHz = plan.empty() ? 20000 : std::max(20.0, plan.back().toHz);
                EXPECT_LE(r.samples.size() - planned, kToneSampleRate / (2 * lastHz) + 1) << name;
            }

            at = 0;
            for (size_t i = 0; i < plan.size(); ++i) {
                const std::string where = name + " segment " + std::to_string(i);
                if (plan[i].type == kAudioSweep) CheckSweep(r.samples, at, plan[i], where);
                else CheckNote(r.samples, at, plan[i], where);
                at += plan[i].samples;
            }

            // No jump at any edge, the end included.
            EXPECT_LE(LargestStep(r.samples), SineStepBound(16384, highest)) << name;
            if (!forever && !r.samples.empty()) {
                EXPECT_LE(std::abs(r.samples.back()), SineStepBound(16384, highest)) << name;
            }

            // The same samples in the Audio task's 20 ms buffers.
            tRendering buffers = RenderTones(list.Get(), kToneFullLevel, planned + 2400, 960);
            EXPECT_EQ(buffers.samples, r.samples) << name;
        }
    }
}

} // namespace
