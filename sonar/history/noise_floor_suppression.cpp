// The noise-floor suppression of a drawn column: each row's floor level follows the
// column slowly; from the top down to the average position where the water turns quiet
// a growing share of the floor is taken off each row, and below it the share decays.
#include "kernel/interrupt.h"
#include "lib/math/math_round.h"
#include "sonar/history/sample_history.h"

#include <algorithm>

namespace {

// Shape of one mode's ramp: the share of the floor taken off climbs from startFactor at the top
// row towards endFactor at the quiet position, and offset is a fixed number of levels taken off on
// top of that share.
struct tSuppressionMode {
    f32 startFactor;
    f32 endFactor;
    i32 offset;
};

// Modes 1..3; another mode takes mode 1's row.
constexpr tSuppressionMode kModes[3] = {{0.0f, 0.8f, 1}, {0.4f, 0.9f, 7}, {0.7f, 1.0f, 14}};

i32 QuietRunRows(u32 mode) { return mode >= 1 && mode <= 3 ? i32(mode) * 20 : 10; }

u8 Subtracted(i32 x, i32 amount) { return u8(std::clamp(x - amount, 0, 255)); }

} // namespace

void tSampleHistory::SuppressNoiseFloor(u8* x, u8 quiet, i32 n) {
    if (mode_ == 0 || !x) {
        // Raising the flag here makes the next real pass re-seed from its own column instead of
        // resuming floors that went stale while suppression was off.
        suppressionFirstPass_ = 1;
        return;
    }
    const bool first = suppressionFirstPass_ != 0;
    // Seeding puts each level exactly at its byte: 100 gives 1608, and 1608 >> 4 is 100 again. The
    // added 8 is half a level.
    if (first)
        for (i32 i = 0; i < kSampleHistoryRows; ++i) noiseFloor_[i] = x[i] * 16 + 8;

    const i32 run = QuietRunRows(mode_);
    const i32 length = n < 2 || n > kSampleHistoryRows ? kSampleHistoryRows : n;
    // Without a long enough quiet run the length passed in counts as the position, even when it
    // lies outside 2..1920; the mean is capped below for that reason.
    i32 position = n;
    i32 quietRows = 0;
    for (i32 row = 0; row < length; ++row) {
        quietRows = x[row] < quiet ? quietRows + 1 : 0;
        if (quietRows == run) {
            // This is the row just above the run: in mode 1, quiet rows 100..119 complete the run
            // of 20 at row 119 and give 99.
            position = row - run;
            break;
        }
    }
    if (first)
        quietPosition_.Reset(position);
    else
        quietPosition_.Add(position);
    const i32 m = std::min(quietPosition_.Mean(), kSampleHistoryRows);
    suppressionFirstPass_ = 0;

    const tSuppressionMode& p = kModes[mode_ >= 1 && mode_ <= 3 ? mode_ - 1 : 0];
    // Moves a row's floor a sixteenth of the way to its byte and returns the level. From 1608, a
    // byte of 116 gives 1608 - 100 + 116 = 1624, level 101. It must see x[row] before the
    // suppressed byte is written back, or the floor would follow its own output.
    auto follow = [this, x](i32 row) {
        i32& floor = noiseFloor_[row];
        floor = floor - (floor >> 4) + x[row];
        return floor >> 4;
    };
    // With the range starting at the surface, rows 0..3 are neither suppressed nor followed.
    i32 row = rangeTop_ == 0.0f ? 4 : 0;
    i32 decayEnd = row;
    if (m > 0) {
        f32 k = p.startFactor;
        const f32 step = (p.endFactor - p.startFactor) / f32(m);
        for (; row < m; ++row) {
            const i32 level = follow(row);
            const u8 y = Subtracted(x[row], RoundToInt(k * f32(level)) + p.offset);
            k += step;
            if (k > 1.0f) break;
            x[row] = y;
        }
        PreemptionPoint();
        // The offset is held in eighths so that it can fade slowly: once k is used up it loses one
        // level per 8 rows, so mode 3's 14 levels last another 112 rows.
        i32 offset8 = 8 * p.offset;
        for (; row < kSampleHistoryRows; ++row) {
            const i32 level = follow(row);
            const u8 y = Subtracted(x[row], RoundToInt(k * f32(level)) + (offset8 >> 3));
            if (k > 0.0f) {
                k -= 0.02f;
            } else if (offset8 <= 0) {
                break;
            } else {
                --offset8;
            }
            x[row] = y;
        }
        decayEnd = row;
    }
    // Rows below the decay keep their bytes, but their floors go on following so that they are
    // current if the quiet position moves down. Floors past the length start fresh.
    for (row = decayEnd; row < length; ++row) follow(row);
    for (row = std::max(decayEnd, length); row < kSampleHistoryRows; ++row) noiseFloor_[row] = kFreshNoiseFloor;
}
