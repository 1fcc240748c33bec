/*
 * Clears the target, finds the overlap of the two ranges as a first and last sample on each side,
 * and has the resampler fill that stretch.
 */
#include "sonar/replay/column_placement.h"

#include "sonar/replay/resample_bytes.h"

#include <cmath>
#include <cstring>

namespace {

// The nearest integer to v, held to lo..hi (so that no float converts out of range).
i32 NearestWithin(f32 v, i32 lo, i32 hi) {
    // Written as a negated comparison so that a NaN also gives lo.
    if (!(v > f32(lo))) return lo;
    if (!(v < f32(hi))) return hi;
    return i32(std::lround(v));
}

bool Finite(tColumnRange r) { return std::isfinite(r.start) && std::isfinite(r.end); }

} // namespace

void PlaceColumn(const u8* samples, i32 n, tColumnRange column, tColumnRange target, bool enabled, u8* out,
                 i32 targetCount) {
    if (targetCount <= 0) return;
    // Cleared before the checks, so each later return leaves zeros.
    std::memset(out, 0, size_t(targetCount));
    const f32 a = column.start, b = column.end, s = target.start, e = target.end;
    if (!enabled || !samples || n <= 0 || !Finite(column) || !Finite(target)) return;
    if (!(b > a) || !(e > s) || s >= b || e <= a) return;

    const f32 perOut = (e - s) / f32(targetCount);
    const f32 perIn = (b - a) / f32(n);
    if (!(perOut > 0) || !(perIn > 0)) return; // widths too small for a float step
    const i32 lastOut = targetCount - 1, lastIn = n - 1;
    // Column 0..10 with 100 samples on target 5..25 with 200: both steps are 0.1, so inputs 50..99
    // land on outputs 0..49.
    const i32 o0 = s <= a ? NearestWithin((a - s) / perOut, 0, lastOut) : 0;
    const i32 i0 = s > a ? NearestWithin((s - a) / perIn, 0, lastIn) : 0;
    const i32 o1 = e >= b ? lastOut - NearestWithin((e - b) / perOut, 0, lastOut) : lastOut;
    const i32 i1 = e < b ? lastIn - NearestWithin((b - e) / perIn, 0, lastIn) : lastIn;
    // Rounding can lose a very thin column: 5.0..5.01 on ten samples over 0..10 gives o0 = 5, o1 =
    // 4.
    if (o1 < o0 || i1 < i0) return;
    ResampleBytes(samples + i0, i1 - i0 + 1, out + o0, o1 - o0 + 1);
}
