// The column processor's main sequence; the bottom pick, the candidate scoring and the
// depth estimate are in files of their own.
#include "sonar/processing/sample_processor.h"

#include "kernel/interrupt.h"
#include "lib/math/math_round.h"
#include "sonar/gain/gain_tables.h"
#include "sonar/gain/search_range.h"
#include "sonar/processing/sample_math.h"

#include <algorithm>
#include <cmath>
#include <cstring>

tSampleProcessor::tSampleProcessor() { Reset(); }

// Back to searching with no history. Zero spans mark the ring slots as never filled, so
// RescaleHistory passes over them at the first column.
void tSampleProcessor::Reset() {
    candidates.Clear();
    depth = 60.0f;
    displayedSpan = 60.0f;
    searchCountdown = 0;
    confidence = 0;
    bottomEchoLevel = 0;
    std::memset(storedRing, 0, sizeof storedRing);
    for (f32& span : storedSpan) span = 0.0f;
    lastSpan = 0.0f;
    std::memset(workingRing, 0, sizeof workingRing);
    ringIndex = 0;
    std::memset(score, 0, sizeof score);
    std::memset(echoPosition, 0, sizeof echoPosition);
    thicknessAccumulator = 0;
    drawnBottomAccumulator = 0;
    searching = 1;
    rejection = 0;
    lockedCount = 0;
    presetDepth = 60.0f;
    autoSensitivity.Reset();
}

// Resamples the earlier columns to a new span so that equal indices mean equal depths. It reads
// the untouched storedRing and writes workingRing, so repeated range changes don't add up errors.
// Going from span 40 to 80 gives a = 2000 and b = 4000: sample j takes source 2j, and the lower
// half, where nothing was measured, becomes 0.
void tSampleProcessor::RescaleHistory(f32 newSpan) {
    const i64 b = FloorToI64(50.0 * f64(newSpan));
    for (i32 slot = 0; slot < kProcessorRingColumns; ++slot) {
        const f32 oldSpan = storedSpan[slot];
        const i64 a = FloorToI64(50.0 * f64(oldSpan));
        // A slot never filled, or one too narrow to scale from, keeps what it holds.
        if (!(oldSpan > 0.0f) || a <= 0 || b <= 0) continue;
        const i32* from = storedRing[slot];
        i32* to = workingRing[slot];
        const i64 taken = a >= b ? kProcessorSamples : (a * kProcessorSamples) / b;
        for (i64 j = 0; j < kProcessorSamples; ++j) {
            const i64 source = (j * b) / a;
            to[j] = j < taken && source < kProcessorSamples ? from[source] : 0;
        }
    }
    lastSpan = newSpan;
}

// Scores how sharply the echo rises with depth: three samples minus the three above them, summed
// over the newest four columns. A step from 10 to 50 present in all four gives 3 * 40 * 4 = 480.
// The last six samples are set to 0, which keeps s[i + 5] inside the column.
void tSampleProcessor::EdgeSum4() {
    const i32* ring[4];
    for (i32 k = 0; k < 4; ++k) ring[k] = workingRing[(ringIndex - k + kProcessorRingColumns) % kProcessorRingColumns];
    for (i32 i = 0; i < kProcessorSamples; ++i) {
        if (i >= kProcessorSamples - 6) {
            score[i] = 0;
            continue;
        }
        i32 sum = 0;
        for (const i32* s : ring) sum += s[i + 3] + s[i + 4] + s[i + 5] - s[i] - s[i + 1] - s[i + 2];
        score[i] = sum;
    }
}

// The variant for simulated columns: the plain rise between neighbours in the newest column,
// without the older ones.
void tSampleProcessor::EdgeDiff1() {
    const i32* s = workingRing[ringIndex];
    for (i32 i = 0; i < kProcessorSamples; ++i) score[i] = i < kProcessorSamples - 2 ? s[i + 1] - s[i] : 0;
}

// Scales the edge scores up with depth, then favours the surroundings of the last depth. Sample
// 1000 at span 1000 gets a factor of 1.5.
void tSampleProcessor::DepthWeight(f32 span, f32 u, const u8* raw) {
    for (i32 i = 0; i < kProcessorSamples; ++i)
        score[i] = SaturateI32(f64(score[i]) * (1.0 + 2.0 * i * f64(span) / 2000.0 / 2000.0));
    const i32 q = confidence;
    const i64 e = FloorToI64(f64(depth) / f64(u));
    if (q <= 15 || e < 0) return;
    // An echo at half the last depth that is stronger than the one at that depth suggests a double
    // echo, so the old depth gets no boost.
    if (e < kProcessorSamples && raw[e] < raw[e / 2]) return;
    // Confidence 42 gives gain 3: a factor of 4 at the last depth, 2.5 at 125 samples away and 1
    // at 250.
    const f64 gain = f64(q - 15) * 3.0 / 27.0;
    const i64 from = std::max<i64>(e - 250, 0);
    const i64 to = std::min<i64>(e + 250, kProcessorSamples - 1);
    for (i64 i = from; i < to; ++i) {
        const i64 distance = e > i ? e - i : i - e;
        score[i] = SaturateI32(f64(score[i]) * (1.0 + f64(250 - distance) * gain / 250.0));
    }
}

// Replaces each edge score by the best running sum of edges from that sample down, times the
// strongest echo met on the way, and records where that echo lies. It works in place, which needs
// ascending k: the sums read only entries below k, still holding edge scores.
void tSampleProcessor::EchoScore(const u8* raw) {
    constexpr i32 kLast = kProcessorSamples - 1;
    for (i32 k = 0; k < kLast; ++k) {
        if ((k & 255) == 0) PreemptionPoint();
        i64 sum = score[k];
        i64 best = sum;
        u8 peak = raw[k];
        i32 position = k;
        i32 lowRun = 0;
        for (i32 step = 1; step <= 149 && k + step < kLast; ++step) {
            const i32 j = k + step;
            sum += score[j];
            lowRun = score[j] < 2 ? lowRun + 1 : 0;
            if (raw[j] > peak) {
                peak = raw[j];
                position = j;
            }
            if (sum > best) best = sum;
            // The echo has ended: six edges in a row below 2, or a running sum used up by falling
            // edges.
            if (lowRun > 5 || sum < 2) break;
            if (step >= 2 && sum / (step - 1) < 5) break;
        }
        score[k] = SaturateI32(f64(peak) * f64(best));
        echoPosition[k] = peak == 0 ? 0 : position;
    }
    score[kLast] = 0;
    echoPosition[kLast] = kLast;
}

namespace {

constexpr i32 kLast = kProcessorSamples - 1;

// Step 8: the surface gate and the first sample below it where the water is quiet.
struct tSurfaceScan {
    f32 gate = 0;
    i32 firstSample = 20;
};

// Walks up from the bottom to where the echo ends and smooths the result into the drawn bottom
// depth.
void BottomThickness(tSampleProcessor& p, const tProcessorColumn& col, f32 D, i32 P, f32 u, tProcessorResult& out) {
    const i32 b = ClampI32(RoundToInt(D / u), 0, kLast);
    const i32 end = std::max(b - 1000, 50);
    // A sample counts as quiet below this level. If the first pass finds no end, the second
    // repeats the walk with the level 15 higher, so weaker echoes also count as quiet.
    i32 t = std::max({15, i32(col.noiseByte) + 15, P - 50});
    i32 run = 0;
    i32 stop = b;
    bool stopped = false;
    for (int pass = 0; pass < 2 && !stopped; ++pass) {
        if (pass == 1 && !(b - 4 > end)) break;
        for (stop = b; stop > end; --stop) {
            // Six quiet samples in a row are needed, so a short gap within the echo doesn't end
            // it.
            run = p.score[stop] < 0 || col.raw[stop] < t ? run + 1 : 0;
            if (run >= 6) {
                stopped = true;
                break;
            }
        }
        t += 15;
    }
    if (!stopped) stop = std::min(stop, b);
    // Keeping 6/10 of the old value and adding 40 times the new one settles at 100 times it, so
    // the accumulator holds hundredths. The drawn bottom does the same with 8/10 and 20.
    p.thicknessAccumulator =
        SaturateI32(std::floor(f64(b - stop) * 40.0 * f64(u)) + f64((6 * i64(p.thicknessAccumulator)) / 10));
    const f64 thickness = f64(p.thicknessAccumulator) / 100.0;
    p.drawnBottomAccumulator =
        SaturateI32(f64((8 * i64(p.drawnBottomAccumulator)) / 10) - std::floor((f64(D) - thickness) * -20.0));
    out.drawnBottom = std::max(f32(p.drawnBottomAccumulator) / 100.0f, 0.5f);
}

// Draws the scores as display bytes and adapts the shift to their size. A value over 255 raises
// the shift at once; otherwise level drifts down with values below 2 and up with those above 64,
// and the shift moves only when level leaves 0..100000. The ten rows at the bottom are then drawn
// at 255.
void ScoreView(tSampleProcessor& p, const tProcessorColumn& col, f32 D, f32 u, tScoreViewState& view) {
    for (i32 r = 0; r < kProcessorRows; ++r) {
        const i64 s = FloorToI64(f64(r) * f64(col.unitsPerRow) / f64(u));
        u8 shown = 0;
        if (s >= 0 && s < kProcessorSamples && p.score[s] > 0) {
            const i32 v = p.score[s] >> view.shift;
            if (v > 255) {
                shown = 255;
                ++view.shift;
                view.level = 50000;
            } else {
                shown = u8(v);
                if (v < 2) --view.level;
                if (v > 64) view.level = view.level < 50000 ? 50000 : view.level + 1;
            }
            if (view.level > 100000) {
                ++view.shift;
                view.level -= 50000;
            } else if (view.level < 0) {
                --view.shift;
                view.level += 50000;
            }
            // A shift past either end would shift by a negative or oversized count.
            view.shift = std::clamp(view.shift, 0, 31);
        }
        col.display[r] = shown;
    }
    if (col.unitsPerRow > 0.0f) {
        const i64 row = FloorToI64(f64(D) / f64(col.unitsPerRow));
        if (row >= 0 && row <= kProcessorRows - 11)
            for (i64 r = row; r < row + 10; ++r) col.display[r] = 255;
    }
}

} // namespace

// Runs one column through history, scoring, pick, candidates and lock. The members carry the
// result to the next column, so columns must arrive in order. False covers both an unusable
// column, which changes no state, and one processed without a lock.
bool tSampleProcessor::ProcessColumn(const tProcessorColumn& col, const tProcessorContext& ctx, tProcessorResult& out) {
    const f32 u = col.unitsPerSample;
    if (!(u > 0.0f) || !std::isfinite(u) || !col.raw) return false;
    const u32 f = col.frequency < 5 ? col.frequency : 0;
    const u8* raw = col.raw;
    const f32 span = u * f32(kProcessorSamples);
    displayedSpan = col.unitsPerRow * f32(kProcessorRows);

    if (--searchCountdown <= 0) searchCountdown = 29;
    ringIndex = (ringIndex + 1) % kProcessorRingColumns;

    // Rescaling has to come before the new samples are stored: it refills workingRing from
    // storedRing, and the slot at ringIndex still holds its oldest column.
    if (span != lastSpan) RescaleHistory(span);
    for (i32 i = 0; i < kProcessorSamples; ++i) {
        workingRing[ringIndex][i] = raw[i];
        storedRing[ringIndex][i] = raw[i];
    }
    storedSpan[ringIndex] = span;

    if (ctx.simulation)
        EdgeDiff1();
    else
        EdgeSum4();
    // Weighting must precede EchoScore, which consumes the edge scores. It relies on the last
    // depth, so it waits for a lock.
    if (!searching) DepthWeight(span, u, raw);
    PreemptionPoint();
    EchoScore(raw);
    PreemptionPoint();

    // Step 8: the surface gate.
    const f32 g = searching || depth > 10.0f ? SecondLowGate(f) : FirstLowGate(f);
    out.surface = g;
    const i32 s0 = std::max(FloorIndex(f64(g) / f64(u), 0, kProcessorSamples), 20);
    const i32 surfaceEnd = FloorIndex(f64(depth) / f64(u), 0, kProcessorSamples);
    for (i32 i = s0; i < surfaceEnd; ++i)
        if (raw[i] < 10 || (i > 100 && score[i] < 5000)) {
            out.surface = f32(i) * u;
            break;
        }

    // Step 9: the pick.
    i32 p = 0;
    // With preset 1 the pick follows the raw echo instead of the score.
    if (ctx.preset == 1) {
        i32 start;
        if (!searching) {
            // Starts above the last depth, closer to it as confidence grows: 0.5 of the depth at
            // confidence 0, 0.8 at 42.
            const f32 d1 = (0.8f - f32(42 - confidence) * 0.3f / 42.0f) * depth;
            start = FloorIndex(f64(std::max(d1, FirstLowGate(f))) / f64(u), 20, kLast);
        } else {
            start = FloorIndex(f64(SecondLowGate(f)) / f64(u), 20, kLast);
        }
        const i32 walkLimit = std::min(FloorIndex(1.5 / f64(u), 0, kLast), 1000);
        // Walks down while the echo keeps falling, so the fading surface echo isn't taken for the
        // bottom. If nothing below is stronger than the sample reached, p becomes 0.
        i32 at = start;
        while (at < walkLimit && at < kLast && raw[at + 1] < raw[at]) ++at;
        i32 best = at;
        for (i32 i = at; i < kProcessorSamples; ++i)
            if (raw[i] > raw[best]) best = i;
        p = raw[best] > raw[at] ? best : 0;
    } else {
        i32 best = 0;
        for (i32 i = s0; i < kProcessorSamples; ++i)
            if (score[i] > best) {
                best = score[i];
                p = i;
            }
    }

    // Step 10: the band value and the depth limit.
    const f32 v = RangeBandValue(span, f, ctx.preset);
    // While searching, picks beyond 0.8 of col.bottom count against the candidates, with the limit
    // kept between band threshold 0 and 7000.
    const f32 limit = searching ? std::min(std::max(BandThreshold(f, 0), 0.8f * col.bottom), 7000.0f) : 7000.0f;

    // Step 11: the echo start.
    const i32 e = ClampI32(echoPosition[p], 0, kLast);
    const i32 E = raw[e];
    // The best score often starts above the echo itself. This moves the pick down to the last
    // sample before the peak that is weaker than a third of it (below 30 for a peak of 90), and
    // clears the scores passed over so they don't act as rivals in TrackCandidates.
    if (e > p) {
        i32 found = -1;
        for (i32 j = e; j > p; --j) {
            if (raw[j] < E / 3) {
                found = j;
                break;
            }
            score[j] = 0;
        }
        if (found > 0) {
            const i32 takenScore = score[p];
            const i32 takenEcho = echoPosition[p];
            for (i32 i = p; i < found; ++i) score[i] = 0;
            score[found] = takenScore;
            // The peak position moves along with the score, so a lookup at the new p still finds
            // the same echo.
            echoPosition[found] = takenEcho;
            p = found;
        }
    }

    // Steps 12-14: the bottom pick, the candidates and the depth.
    const tBottomPick pick = PickBottom(raw, u, p, E, f);
    out.surface = pick.surface;
    const i32 c = ClampI32(pick.sample, 0, kLast);
    const i32 ec = ClampI32(echoPosition[c], 0, kLast);
    // The strongest echo within 23 samples of the peak position; the scoring, the thickness and
    // the smoothed echo level all use it.
    const i32 P = [&] {
        i32 peak = 0;
        for (i32 i = std::max(ec - 23, 0); i <= std::min(ec + 23, kLast); ++i) peak = std::max<i32>(peak, raw[i]);
        return peak;
    }();
    i32 mean = 0;
    bool suspect = TrackCandidates(pick.confidence, c, f32(ec) * u, u, raw, v, limit, P, &mean, ctx.preset);
    const f32 chosen = f32(c) * u;
    if (chosen > 2.1f && chosen < 500.0f) {
        // A clearly stronger echo around half the chosen depth means the pick may be a double
        // echo. For c = 1000 and P = 100, a sample of 110 or more (130 at frequency index 2) from
        // 500 upwards, within about one unit, makes it suspect.
        const i32 threshold = P + (f == 2 ? 30 : 10);
        const i32 half = c / 2;
        const i32 lo = std::max(half - RoundToInt(1.0f / u), RoundToInt(out.surface / u));
        for (i32 i = half; i >= std::max(lo, 0); --i)
            if (raw[i] >= threshold) {
                suspect = true;
                break;
            }
    }
    f32 D = 0.0f;
    const i32 q = EstimateDepth(g, SecondLowGate(f), chosen, u, P, mean, suspect, ctx.preset, &D);
    confidence = q;

    // A running average that takes an eighth of each new echo and rests while searching.
    if (!searching) bottomEchoLevel = (7 * bottomEchoLevel + P) / 8;
    BottomThickness(*this, col, D, P, u, out);
    if (col.scoreView && ctx.scoreView && col.display) ScoreView(*this, col, D, u, *ctx.scoreView);

    // Step 18: the lock.
    if (!searching && q <= kLostConfidence) {
        if (lockedCount > 40)
            searchCountdown = depth > 800.0f ? 50 : depth > 200.0f ? 70 : 230;
        else
            searchCountdown = std::max(searchCountdown, 30);
        lockedCount = 0;
        searching = 1;
    }
    // Decided before a new lock is taken, so the column that gains the lock still returns false.
    bool locked = false;
    if (!searching) {
        ++lockedCount;
        locked = true;
    }
    if (q >= kLockConfidence) {
        // Seeds the average with the new depth; otherwise it would creep over from the old one at
        // a tenth per column.
        if (searching) presetDepth = D;
        searching = 0;
        if (ctx.preset == 1) {
            presetDepth = (9.0f * presetDepth + D) / 10.0f;
            depth = presetDepth;
        } else {
            depth = D;
        }
    } else {
        // Without enough confidence the last accepted depth is reported again, not this column's
        // estimate.
        D = depth;
    }
    out.depth = D;
    return locked;
}
