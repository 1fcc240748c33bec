// The depth finder on synthetic raw columns: locking, the reported depth, losing the
// lock, the candidate list's bounds and the score view's scaling.
#include "tests/sonar/processing/synthetic_columns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace sample_processor_test {

namespace {

// Most tests push synthetic columns through Column, which wraps the fixture's processor, display
// and score view into one ProcessColumn call; Run repeats that with a new noise seed per column.
// The rest set the processor's members by hand and call EstimateDepth or RescaleHistory directly.
// Lock, confidence and candidates build up in the processor from column to column, so the number
// and order of calls decide what a test sees. Tests that loop over lock or lost-lock cases
// therefore start a new processor for every case.
constexpr f32 kRange = 100.0f;
// Turns a sample index into a depth: the index times this value, in the units of kRange.
constexpr f32 kUnitsPerSample = kRange / kProcessorSamples;

// One entry per processed column in both vectors, so index k is the same column in each.
struct tRun {
    std::vector<bool> locked;
    std::vector<f32> depth;
};

// googletest builds a new fixture for every test, so nothing carries over between tests. The
// processor is held by pointer so that a test can also replace it between its own cases.
class SampleProcessor : public ::testing::Test {
protected:
    std::unique_ptr<tSampleProcessor> processor = std::make_unique<tSampleProcessor>();
    u8 display[kProcessorRows] = {};
    tScoreViewState scoreView;

    // Processes one column whose rows and samples both span kRange. The column holds a bare
    // pointer into raw, so raw has to outlive the call. The result is copied out only when the
    // caller passes a pointer for it; the return value is the lock state.
    bool Column(const tRawColumn& raw, bool simulation, tProcessorResult* result = nullptr, bool score = false,
                u32 preset = 0) {
        tProcessorColumn col;
        col.display = display;
        col.unitsPerRow = kRange / kProcessorRows;
        col.bottom = kRange;
        col.raw = raw.data();
        col.unitsPerSample = kUnitsPerSample;
        col.scoreView = score;
        tProcessorContext ctx;
        ctx.simulation = simulation;
        ctx.preset = preset;
        ctx.scoreView = &scoreView;
        tProcessorResult out;
        const bool locked = processor->ProcessColumn(col, ctx, out);
        if (result) *result = out;
        return locked;
    }

    // Takes the bottom by value, so reseeding it leaves the caller's copy alone. The seed k + 1
    // gives every column different noise, while the echo stays at the same sample.
    tRun Run(tSyntheticBottom b, bool simulation, int columns) {
        tRun run;
        for (int k = 0; k < columns; ++k) {
            b.seed = u32(k + 1);
            tProcessorResult out;
            run.locked.push_back(Column(SyntheticColumn(b), simulation, &out));
            run.depth.push_back(out.depth);
        }
        return run;
    }
};

struct tLockCase {
    const char* name;
    tSyntheticBottom bottom;
    bool simulation;
};

TEST_F(SampleProcessor, LocksInTheFourthColumnAndReportsItUnlockedThere) {
    // Applies one change to a default bottom, so a case names only what differs from it.
    auto with = [](auto change) {
        tSyntheticBottom b;
        change(b);
        return b;
    };
    const tLockCase cases[] = {
        {"plain", {}, true},
        {"plain, four-column edges", {}, false},
        {"weak", with([](auto& b) { b.strength = 120; }), true},
        {"strong and thick", with([](auto& b) { b.strength = 250, b.thickness = 200; }), true},
        {"thin", with([](auto& b) { b.thickness = 15; }), true},
        {"noise", with([](auto& b) { b.noise = 8; }), true},
        {"strong noise, four-column edges", with([](auto& b) { b.noise = 20; }), false},
        {"double echo", with([](auto& b) { b.doubleEcho = true; }), true},
        {"clutter", with([](auto& b) { b.clutterAt = 400; }), true},
        {"fish", with([](auto& b) { b.fishAt = 500; }), true},
        {"deep", with([](auto& b) { b.sample = 1600; }), true},
        {"shallow", with([](auto& b) { b.sample = 200; }), true},
    };
    for (const tLockCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A lock left over from the previous case would make the first four columns report locked.
        processor = std::make_unique<tSampleProcessor>();
        const tRun run = Run(c.bottom, c.simulation, 8);
        for (int k = 0; k < 4; ++k) EXPECT_FALSE(run.locked[k]) << "column " << k;
        // Confidence grows by 3 a column: 12 after the first four, then 4 * 3 more for the other
        // four, giving 24 after eight.
        EXPECT_EQ(processor->confidence, 12 + 4 * 3);
        for (int k = 4; k < 8; ++k) EXPECT_TRUE(run.locked[k]) << "column " << k;
        // Searching columns report the previous depth; the fourth reports the bottom.
        EXPECT_FLOAT_EQ(run.depth[2], 60.0f);
        // Starts at 3, not 4, because the fourth column already gives the new depth while still
        // returning unlocked. The depth may be up to five samples away from the start of the echo.
        for (int k = 3; k < 8; ++k)
            EXPECT_LE(std::fabs(run.depth[k] - f32(c.bottom.sample) * kUnitsPerSample), 5 * kUnitsPerSample)
                << "column " << k;
    }
}

TEST_F(SampleProcessor, ConfidenceStopsAt42) {
    // At 3 a column, 30 columns would add up to 90, so the cap must have held. An unmoving bottom
    // must also keep feeding one candidate instead of starting others.
    Run({}, true, 30);
    EXPECT_EQ(processor->confidence, kMaxCandidateScore);
    EXPECT_EQ(processor->candidates.Count(), 1);
}

// Locked on a bottom for `locked` columns, then the bottom vanishes: the lock is lost
// when the confidence falls to 3 and the search countdown restarts by depth.
struct tLostCase {
    i32 sample;
    // Multiplied by sample this gives the bottom's depth, which selects the countdown: 800 * 0.05
    // is 40 units, 1000 * 0.5 is 500.
    f32 unitsPerSample;
    i32 lockedColumns;
    // Compared exactly after a long lock, but only as a lower bound after a short one.
    i32 countdown;
};

TEST_F(SampleProcessor, LostLockRestartsTheSearchCountdownByDepth) {
    const tLostCase cases[] = {
        {1500, 1.0f, 60, 50},   // 1500 units: above 800
        {1000, 0.5f, 60, 70},   // 500 units: above 200
        {800, 0.05f, 60, 230},  // 40 units
        {800, 0.05f, 20, 30},   // a short lock: at least 30
    };
    for (const tLostCase& c : cases) {
        SCOPED_TRACE(c.sample);
        processor = std::make_unique<tSampleProcessor>();
        tSyntheticBottom b;
        b.sample = c.sample;
        tProcessorColumn col;
        col.display = display;
        // Rows and samples must span the same total depth, so the row scale follows from the
        // sample scale of the case.
        col.unitsPerRow = c.unitsPerSample * kProcessorSamples / kProcessorRows;
        col.bottom = c.unitsPerSample * kProcessorSamples;
        col.unitsPerSample = c.unitsPerSample;
        tProcessorContext ctx;
        ctx.simulation = true;
        tProcessorResult out;
        const tRawColumn bottom = SyntheticColumn(b);
        // The column keeps only this pointer, so the array stays a named local for as long as the
        // loop uses it.
        col.raw = bottom.data();
        for (int k = 0; k < c.lockedColumns; ++k) processor->ProcessColumn(col, ctx, out);
        // Without a lock here the loop below would end at once and check nothing.
        ASSERT_FALSE(processor->searching);
        tRawColumn empty{};
        col.raw = empty.data();
        int columns = 0;
        i32 before = 0;
        // Feeds silent columns until the lock goes. The bound of 100 ends the loop if it never
        // does, and the assertion after it then fails.
        while (!processor->searching && columns < 100) {
            // Keeps the countdown as it stood before the column that loses the lock; the
            // short-lock case needs it.
            before = processor->searchCountdown;
            EXPECT_TRUE(processor->ProcessColumn(col, ctx, out) || processor->searching);
            ++columns;
        }
        ASSERT_TRUE(processor->searching);
        EXPECT_LE(processor->confidence, kLostConfidence);
        // After a short lock the old countdown still counts: it drops by one, or becomes 29 if
        // that would reach 0, and the larger of that and the case's value is expected.
        if (c.lockedColumns > 40)
            EXPECT_EQ(processor->searchCountdown, c.countdown);
        else
            EXPECT_EQ(processor->searchCountdown, std::max(before - 1 > 0 ? before - 1 : 29, c.countdown));
        EXPECT_EQ(processor->lockedCount, 0);
    }
}

TEST_F(SampleProcessor, NeverKeepsMoreThanTwentyCandidates) {
    // A bottom that jumps to a new depth every column starts a candidate each time.
    for (int k = 0; k < 60; ++k) {
        tSyntheticBottom b;
        // Starts run 300, 767, 1234, 1701, 668 and so on, between 300 and 1799. 467 and 1500 share
        // no factor, so the 60 starts are all different.
        b.sample = 300 + (k * 467) % 1500;
        b.seed = u32(k + 1);
        Column(SyntheticColumn(b), true);
        ASSERT_LE(processor->candidates.Count(), kMaxBottomCandidates);
    }
}

TEST_F(SampleProcessor, AFullListStartsNoCandidate) {
    for (i32 k = 0; k < kMaxBottomCandidates; ++k) {
        tBottomCandidate c;
        c.score = 5;
        // Spaced 500 apart and well below the 50000 offered later, so the new depth matches none
        // of them.
        c.depth = 1000 + 500 * k;
        ASSERT_TRUE(processor->candidates.Append(c));
    }
    f32 depth = 0;
    processor->EstimateDepth(0.5f, 1.0f, 500.0f, 0.5f, 100, 10, false, 0, &depth);
    EXPECT_EQ(processor->candidates.Count(), kMaxBottomCandidates);
    EXPECT_FALSE(processor->candidates.Append({}));
    // One fewer and the new depth is taken as a candidate of score 3 with P as its echo.
    processor->candidates.RemoveAt(0);
    processor->EstimateDepth(0.5f, 1.0f, 500.0f, 0.5f, 100, 10, false, 0, &depth);
    ASSERT_EQ(processor->candidates.Count(), kMaxBottomCandidates);
    const tBottomCandidate& fresh = processor->candidates.At(kMaxBottomCandidates - 1);
    EXPECT_EQ(fresh.score, 3);
    // Candidate depths are whole hundredths of a unit: 500.0 becomes 50000.
    EXPECT_EQ(fresh.depth, 50000);
    EXPECT_EQ(fresh.echoRing[0], 100);
    EXPECT_EQ(fresh.ringIndex, 1);
}

TEST_F(SampleProcessor, DepthSelectionRemovesRepeatsOfTheBestAndPrefersTheEarlier) {
    // Ageing by 6 turns these into 1, 3, 3 and -2. The two 3s tie, and the earlier one, at depth
    // 2000, must win.
    const i32 scores[] = {7, 9, 9, 4};
    const i32 depths[] = {1000, 2000, 3000, 2000};
    for (int k = 0; k < 4; ++k) {
        tBottomCandidate c;
        c.score = scores[k];
        c.depth = depths[k];
        processor->candidates.Append(c);
    }
    f32 depth = 0;
    // Suspect: every candidate ages by 6 first.
    const i32 q = processor->EstimateDepth(0.5f, 1.0f, 30.0f, 0.5f, 100, 10, true, 0, &depth);
    EXPECT_EQ(q, 3);
    // 2000 hundredths are 20.0 units, and 4 * 0.5 is added on top, giving 22.0.
    EXPECT_FLOAT_EQ(depth, 20.0f + 4 * 0.5f);
    EXPECT_EQ(processor->candidates.Count(), 3); // the second record of depth 2000 went
    // Preset 1 never ages them.
    const i32 q1 = processor->EstimateDepth(0.5f, 1.0f, 30.0f, 0.5f, 100, 10, true, 1, &depth);
    EXPECT_EQ(q1, 3);
}

TEST_F(SampleProcessor, AChosenDepthWithinTheSurfaceGateAgesAllAndStartsNone) {
    tBottomCandidate c;
    c.score = 20;
    c.depth = 4000;
    processor->candidates.Append(c);
    f32 depth = 0;
    // The depth offered, 1.0, is less than the 1.2 passed first, so it starts no candidate and the
    // existing score falls by 6, from 20 to 14.
    processor->EstimateDepth(1.2f, 1.2f, 1.0f, 0.05f, 100, 10, false, 0, &depth);
    EXPECT_EQ(processor->candidates.Count(), 1);
    EXPECT_EQ(processor->candidates.At(0).score, 14);
}

TEST_F(SampleProcessor, ZeroOrNegativeUnitsPerSampleIgnoreTheColumn) {
    const tRawColumn raw = SyntheticColumn({});
    // NaN compares false with everything, so a plain test for u <= 0 would let it through.
    for (f32 u : {0.0f, -1.0f, NAN}) {
        tProcessorColumn col;
        col.raw = raw.data();
        col.unitsPerSample = u;
        tProcessorResult out;
        EXPECT_FALSE(processor->ProcessColumn(col, {}, out));
        EXPECT_EQ(processor->searchCountdown, 0); // nothing ran
    }
}

TEST_F(SampleProcessor, RescaleHistorySkipsSlotsNeverFilledAndTooNarrow) {
    // Storing each index as its own value makes a rescaled entry show which sample it was read
    // from.
    for (i32 i = 0; i < kProcessorSamples; ++i) {
        processor->storedRing[0][i] = i;
        processor->storedRing[1][i] = i;
        processor->workingRing[2][i] = 7;
    }
    processor->storedSpan[0] = 100.0f;  // a = 5000
    processor->storedSpan[1] = 0.01f;   // a = 0: never filled as far as scaling goes
    processor->storedSpan[2] = 0.0f;
    processor->RescaleHistory(200.0f);  // b = 10000: the first half is taken
    EXPECT_EQ(processor->workingRing[0][0], 0);
    // Entry j reads sample j * 10000 / 5000, so 999 reads 1998; entry 1000 would need sample 2000
    // and is 0.
    EXPECT_EQ(processor->workingRing[0][999], 1998);
    EXPECT_EQ(processor->workingRing[0][1000], 0);
    EXPECT_EQ(processor->workingRing[1][5], 0);  // left as it was (zero), not divided by 0
    // The 7 written beforehand shows that a slot with span 0 is skipped, not cleared.
    EXPECT_EQ(processor->workingRing[2][5], 7);
    EXPECT_FLOAT_EQ(processor->lastSpan, 200.0f);
    processor->RescaleHistory(50.0f);  // a >= b: entry j takes (j * b) / a
    // At 50 per unit b is now 2500: 1999 * 2500 / 5000 is 999.5, cut to 999.
    EXPECT_EQ(processor->workingRing[0][1999], 999);
}

TEST_F(SampleProcessor, ScoreViewShiftStaysWithinItsWord) {
    // Scores that are all tiny drive the level below 0 again and again.
    tRawColumn flat{};
    for (i32 i = 0; i < kProcessorSamples; ++i) flat[i] = u8(i % 2); // scores of 1
    for (int k = 0; k < 3; ++k) {
        // Restarting at the lower edge makes every pass try to push the shift below 0.
        scoreView.shift = 0;
        scoreView.level = 0;
        Column(flat, true, nullptr, true);
        EXPECT_EQ(scoreView.shift, 0);
    }
    // Huge scores drive it up, never past 31.
    scoreView.shift = 31;
    scoreView.level = 99999;
    Column(SyntheticColumn({}), true, nullptr, true);
    // Shifting a 32-bit value by a negative count, or by 32 or more, is undefined in C++, so both
    // ends are checked.
    EXPECT_LE(scoreView.shift, 31);
    EXPECT_GE(scoreView.shift, 0);
}

TEST_F(SampleProcessor, ScoreViewMarksTheDepthWithTenFullRows) {
    tProcessorResult out;
    // Six columns go past the four needed to lock, so the depth and the last drawn display belong
    // to a locked bottom.
    for (int k = 0; k < 6; ++k) Column(SyntheticColumn({}), true, &out, true);
    // Divides by the units per row and truncates, giving the row that contains the depth.
    const i32 row = i32(out.depth / (kRange / kProcessorRows));
    for (i32 r = row; r < row + 10; ++r) EXPECT_EQ(display[r], 255) << r;
}

TEST_F(SampleProcessor, DrawnBottomIsAtLeastHalfAUnit) {
    tProcessorResult out;
    // With no echo at all there is nothing to measure, so only the lower limit can supply this
    // value.
    tRawColumn empty{};
    Column(empty, true, &out);
    EXPECT_GE(out.drawnBottom, 0.5f);
}

} // namespace

} // namespace sample_processor_test
