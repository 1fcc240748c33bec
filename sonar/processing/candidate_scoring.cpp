// The bottom candidates' scoring for one column, and the depth estimate from them.
#include "lib/math/math_round.h"
#include "sonar/processing/sample_math.h"
#include "sonar/processing/sample_processor.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr i32 kLast = kProcessorSamples - 1;

// The peak echo a pick must reach, falling with depth. At d = 2.5 it is floor(0.9 * 69) = 62; at d
// = 10 it is 90 - 80 = 10, or 40 while searching. From there on it soon turns negative, so deep
// picks pass with any echo.
i32 CandidateThreshold(f32 d, bool searching) {
    if (d < 5.0f) return std::max(SaturateI32(std::floor((1.0 - f64(d) / 25.0) * 69.0)), 1);
    return (searching ? 120 : 90) - SaturateI32(std::floor((1.0 - f64(d) / 5.0) * -80.0));
}

// The upper end is exclusive, unlike MaxByte's, and negative scores count as 0.
i32 MaxScore(const i32* score, i32 from, i32 to) {
    i32 best = 0;
    for (i32 i = from; i < to; ++i) best = std::max(best, score[i]);
    return best;
}

i32 MaxByte(const u8* raw, i32 from, i32 to) { // inclusive
    i32 best = 0;
    for (i32 i = from; i <= to; ++i) best = std::max<i32>(best, raw[i]);
    return best;
}

} // namespace

// Scores the candidates against this column's pick in two passes. The first settles one shared
// step from the rival echoes and charges the candidates far from the pick; the second applies that
// step to those near it. The passes can't be merged, because a later candidate may still lower the
// step an earlier one would have received. True means the step ended below 2, and the caller
// treats the pick as suspect.
bool tSampleProcessor::TrackCandidates(i32 pickConfidence, i32 c, f32 d, f32 u, const u8* raw, f32 v, f32 limit,
                                       i32 P, i32* meanEcho, u32 preset) {
    c = ClampI32(c, 0, kLast);
    const i32 p = SaturateI32(std::floor(100.0 * f64(d) + 0.5));
    // How far a candidate may lie from the pick and still be the same bottom, in hundredths: a
    // pick at 20.00 gives 2000 / 4 + 30 = 530, or 5.30 units.
    const i32 w = p / 4 + 30;
    const bool search = searching != 0;

    // The band test comes last, so a pick above v gets step 0 even when its echo is too weak.
    i32 step = 3;
    if (P < CandidateThreshold(d, search) || d > limit) step = -6;
    if (v > d) step = 0;

    // The mean echo between the band depth and the pick, the background that P is compared with.
    // It stays 255 when the pick is at sample 0, and is 0 when no samples lie between.
    i32 mean = 255;
    if (c >= 1) {
        const i32 from = FloorIndex(f64(v) / f64(u), 0, kProcessorSamples);
        i64 sum = 0;
        for (i32 i = from; i < c; ++i) sum += raw[i];
        mean = from < c && sum != 0 ? i32(sum / (c - from)) : 0;
    }
    *meanEcho = mean;

    // R is the best score at the pick or less than a quarter unit above it: at u = 0.02 that
    // covers the 12 samples before c.
    i32 R = score[c];
    const i64 upper = FloorToI64(f64(c) - 0.25 / f64(u));
    for (i64 j = c - 1; j > upper && j >= 0; --j) R = std::max(R, score[j]);

    for (i32 n = 0; n < candidates.Count(); ++n) {
        tBottomCandidate& cand = candidates.At(n);
        const i32 h = cand.depth;
        const i64 k64 = FloorToI64(f64(h) / f64(u) / 100.0);
        // The candidate can't be compared in this column, so it only fades by one, and not at all
        // while searching.
        if (k64 >= kProcessorSamples || v > d) {
            if (!search) cand.score -= 1;
            continue;
        }
        const i32 k = ClampI32(k64, 0, kLast);
        const i32 M = MaxScore(score, std::max(k - 5, 0), std::min(k + 5, kLast));
        if (std::abs(h - p) <= w) {
            if (pickConfidence >= 3 || preset == 1) continue;
            if (k + 5 >= kLast) step = 0;
            // x sets the bar for a rival as x / 128 of R: x = 96 and R = 8000 count every score of
            // 6000 or more. A pick standing out from the mean raises the bar, so fewer rivals
            // count; the clamps bound it by depth and search state.
            i32 x = P - mean + 75;
            if (p < 150 || (p < 500 && search)) {
                x = std::max(x, (2 * p) / 30 + 41);
                x = std::min(x, search ? 110 : 128);
            } else if (search) {
                x = std::min(std::max(x, 75), 110);
            } else {
                x = x < 90 ? 90 : std::min(x, 128);
            }
            const i64 T = i64(x) * R / 128;
            // Shallower picks tolerate more rivals: p = 5000 allows up to 15000 / 5000 + 4 = 7
            // before the step drops, and from 150 units down the limit is 4 or 5.
            const i32 countLimit = search ? 4 : std::max(4, (20000 - p) / 5000 + 4);
            // Samples closer than r belong to the pick's own echo. r is 100 samples, or about one
            // unit where 100 samples cover less; the top r samples are left out as well.
            const i32 r = 100.0f * u >= 1.0f ? 100 : ClampI32(RoundToInt(1.0f / u), 1, kLast);
            i32 count = 0;
            if (c - r >= r)
                for (i32 j = c - r; j >= r; --j) count += score[j] >= T;
            for (i32 j = c + r; j <= kLast; ++j) count += score[j] >= T;
            if (count >= countLimit) {
                if (search)
                    step = -6;
                else if (p < 150)
                    step = -4;
                else if (cand.score < 10)
                    step = -1;
            }
        } else {
            const i32 Q = MaxByte(raw, std::max(k - 23, 0), std::min(k + 23, kLast));
            cand.score -= 1;
            // A deep candidate scoring almost as well as the pick, with a comparable echo, makes
            // the pick doubtful: the step for the candidates near the pick drops to -4.
            if (i64(R) - M < 100 && Q > P - 20 && h > 1000 && step > -4) step = -4;
            // A candidate clearly beaten in score or echo loses 5 in all, counting the 1 above.
            if (i64(R) - M > 2000 || Q < P - 20) cand.score -= 4;
        }
    }

    for (i32 n = 0; n < candidates.Count();) {
        tBottomCandidate& cand = candidates.At(n);
        if (std::abs(cand.depth - p) < w) {
            cand.score += step;
            if (preset != 1 && step > 0 && pickConfidence < 3) {
                // Looks up to 49 samples above the pick for a score that drops more than 1500
                // below R and then returns to within 1000 of it. Such a second peak costs 4,
                // turning a step of 3 into a net -1.
                bool deep = false;
                for (i32 j = c - 1; j > c - 50 && j >= 1; --j) {
                    const i64 below = i64(R) - score[j];
                    if (!deep) {
                        deep = below > 1500;
                    } else if (below < 1000) {
                        cand.score -= 4;
                        break;
                    }
                }
            }
        }
        if (cand.score > kMaxCandidateScore) cand.score = kMaxCandidateScore;
        if (cand.score < 1) {
            // RemoveAt moves the last record into slot n, so n must not advance or that record
            // would miss its step.
            candidates.RemoveAt(n);
            continue;
        }
        ++n;
    }
    return step < 2;
}

// Files the pick under the candidates near it, or starts a new one, then reports the best
// candidate's depth and returns its score. It needs the mean and the verdict from TrackCandidates
// for the same column. Scores lowered here may fall below 1; those records stay until the next
// TrackCandidates pass.
i32 tSampleProcessor::EstimateDepth(f32 g, f32 g2, f32 z, f32 u, i32 P, i32 mean, bool suspect, u32 preset,
                                    f32* depthOut) {
    const i32 p = SaturateI32(std::floor(100.0 * f64(z) + 0.5));
    const i32 w = p / 4 + 30;
    if (p < 1 || suspect || !(z > g)) {
        if (preset != 1)
            for (i32 n = 0; n < candidates.Count(); ++n) candidates.At(n).score -= 6;
    } else {
        bool taken = false;
        for (i32 n = 0; n < candidates.Count(); ++n) {
            tBottomCandidate& cand = candidates.At(n);
            if (std::abs(cand.depth - p) >= w) continue;
            taken = true;
            // 0 marks an empty ring entry; p is at least 1 here, so filled can't be 0 when it
            // divides below.
            const i32 at = ClampI32(cand.ringIndex, 0, kCandidateRingSize - 1);
            cand.depthRing[at] = p;
            cand.echoRing[at] = P;
            cand.ringIndex = (at + 1) % kCandidateRingSize;
            i64 sum = 0;
            i32 filled = 0;
            for (i32 depth : cand.depthRing)
                if (depth != 0) {
                    sum += depth;
                    ++filled;
                }
            cand.depth = i32(sum / filled);
            // Once the ring is full, the entry written next is the oldest, so the walk runs in
            // time order. The first entry is then compared with itself and adds nothing; in a
            // part-filled ring that slot is empty and is skipped.
            const i32 oldest = cand.ringIndex;
            i32 previous = -1;
            i64 depthJitter = 0;
            i64 echoJitter = 0;
            for (i32 k = 0; k < kCandidateRingSize; ++k) {
                const i32 e = (oldest + k) % kCandidateRingSize;
                if (cand.depthRing[e] == 0) continue;
                const i32 pred = previous >= 0 ? previous : oldest;
                if (cand.depthRing[pred] != 0) {
                    // Each difference is cut to tenths of a unit: 25 hundredths count as 2, and
                    // anything below 10 as 0.
                    depthJitter += (std::abs(i64(cand.depthRing[e]) - cand.depthRing[pred]) * 10) / 100;
                    echoJitter += std::abs(i64(cand.echoRing[e]) - cand.echoRing[pred]);
                }
                previous = e;
            }
            const bool strong = cand.score > 10;
            const i32 spread = std::clamp((P - mean) / 10 + (strong ? 1 : 0), 1, 4);
            // In tenths, like depthJitter. Depth 3000 with a strong score and P - mean = 25 gives
            // (5 + 4 + 4) * 3 = 39.
            const i64 tolerance = i64(cand.depth / 600 + 4 + (strong ? 4 : 0)) * spread;
            if (depthJitter / filled > tolerance)
                cand.score -= 6;
            else if (depthJitter == 0 && filled == kCandidateRingSize && cand.depth < 200 &&
                     echoJitter / filled < 5 && cand.score >= 5)
                cand.score -= 4;
        }
        if (!taken && z > g2 && candidates.Count() < kMaxBottomCandidates) {
            tBottomCandidate fresh;
            fresh.score = 3;
            fresh.depth = p;
            fresh.depthRing[0] = p;
            fresh.echoRing[0] = P; // the column's peak echo pairs the first depth
            fresh.ringIndex = 1;
            candidates.Append(fresh);
        }
    }

    i32 q = 0;
    if (candidates.Count() == 0) {
        *depthOut = 0.0f;
        return 0;
    }
    // The first record with the highest score wins. A later one at the same depth is a duplicate
    // and is removed, with n kept for the record moved into its slot.
    i32 b = -1;
    for (i32 n = 0; n < candidates.Count();) {
        const tBottomCandidate& cand = candidates.At(n);
        if (cand.depth == b) {
            candidates.RemoveAt(n);
            continue;
        }
        if (cand.score > q) {
            q = cand.score;
            b = cand.depth;
        }
        ++n;
    }
    *depthOut = f32(b) / 100.0f + 4.0f * u;
    return q;
}
