// The bottom pick: the first echo below the transducer's ring-down, the strongest echo
// window below it, and the choice between that window, the score pick and a double echo.
#include "kernel/random.h"
#include "lib/math/math_round.h"
#include "sonar/processing/sample_math.h"
#include "sonar/processing/sample_processor.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The last valid sample index, used as the upper clamp for positions in the column.
constexpr i32 kLast = kProcessorSamples - 1;

// How far down the first-echo scan may go. With a lock it is two thirds of the last depth in
// samples: depth 60 at 0.5 per sample gives 120, then 80. While searching it is 1000 to 1099, and
// the double modulo keeps the random part from going negative.
i32 ScanLimit(const tSampleProcessor& p, f32 u) {
    if (p.searching) {
        const i32 n = GlobalRandom().Next();
        return 1000 + ((n % 100) + 100) % 100;
    }
    return ClampI32((2 * FloorToI64(f64(p.depth) / f64(u))) / 3, 0, kLast);
}

} // namespace

// Weighs the score pick p against the strongest 200-sample echo window c. rejection outlives the
// column: once p has been preferred, a window within 5 percent of it no longer wins.
tBottomPick tSampleProcessor::PickBottom(const u8* raw, f32 u, i32 p, i32 echoLevel, u32 f) {
    tBottomPick out;
    // p is a divisor below, so it has to be at least 1.
    if (p < 1) p = 1;
    if (p > kLast) p = kLast;
    const i32 E = echoLevel;
    i32 h = E > 100 ? E - 20 : 7 * E / 10;
    if (h < 230) h = 230;
    const i32 m = 5 * E / 10;

    i32 start = 100;
    if (f == 2 && 100.0f * u < 2.0f) start = ClampI32(RoundToInt(2.0f / u), 1, kLast);
    const i32 limit = ScanLimit(*this, u);
    // Stops at the first sample that rises by 2 or more over the one above it without exceeding h.
    // start is at least 1, so raw[f1 - 1] exists.
    i32 f1 = start;
    while (f1 < limit && f1 < kLast && (raw[f1] > h || raw[f1] <= raw[f1 - 1] + 1)) ++f1;
    out.surface = f32(f1) * u;

    // best starts at 1 because it divides s1 later, even when no sample exceeds m.
    i64 best = 1;
    i32 c = 0;
    for (i32 i = f1; i < kProcessorSamples;) {
        if (raw[i] <= m) {
            ++i;
            continue;
        }
        const i32 from = std::max(i - 100, 0);
        const i32 to = std::min(i + 100, kProcessorSamples);
        i64 sum = 0;
        for (i32 j = from; j < to; ++j) sum += raw[j];
        if (sum > best) {
            best = sum;
            c = std::max(i - 100, 0);
        }
        i += 26;
    }

    i64 s1 = 0;
    for (i32 j = p; j < std::min(p + 200, kProcessorSamples); ++j) s1 += raw[j];
    i32 peak = 0;
    for (i32 j = c; j < std::min(c + 200, kProcessorSamples); ++j) peak = std::max<i32>(peak, raw[j]);
    if (peak - 8 < 3) {
        rejection = 1;
        out.sample = p;
        return out;
    }
    while (c > f1 && raw[c] >= peak - 8) --c;

    // With c = 1000 and p = 450, half of c is 500, 11 percent from p, so c becomes 500.
    if ((s1 > best && best > 1) || raw[c] < E) {
        if (std::abs(c / 2 - p) * 100 / p < 20)
            c /= 2; // the double echo: the bottom lies at half its depth
        else if (c - f1 < -95 && c / 2 <= p)
            c = p;
    }

    const i32 j = std::abs(p - c) * 100 / p;
    const f32 firstDepth = f32(f1) * u;
    const bool nearSurface = firstDepth >= 2.0f ? (f32(c - f1) * u < 1.0f && firstDepth < 4.0f && c / 2 - f1 < -95)
                                                : c / 2 - f1 < -95;
    if (nearSurface) {
        rejection = 1;
        out.sample = p;
        return out;
    }

    bool stepNine = true;
    if ((j >= 5 || !rejection) && (p <= c || j < 5)) {
        rejection = 0;
        out.confidence = 3;
    } else {
        rejection = 1;
        c = p;
        if (j < 20 || (s1 * 100 / best >= 81 && best >= 101))
            out.confidence = 3;
        else
            stepNine = false;
    }
    // Confidence 1 while searching makes TrackCandidates run its rival test, which 3 would skip.
    if (stepNine && searching) {
        out.confidence = 1;
        if (j < 5) {
            rejection = 1;
            c = p;
        }
    }
    if (f1 >= limit && j >= 61 && !rejection) out.confidence = 0;
    out.sample = c;
    return out;
}
