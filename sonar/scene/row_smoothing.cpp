/*
 * Smooths each row in place against earlier rows held in the caller's state, which has to be reset
 * before its first row.
 */
#include "sonar/scene/row_smoothing.h"

#include <cstring>

void ResetRowSmoothing(tRowSmoothing* state) {
    std::memset(state->history, 255, sizeof state->history);
    std::memset(state->previous, 0, sizeof state->previous);
    state->next = 0;
}

void SmoothRow(tRowSmoothing* state, u8* row, i32 count, i32 n, f32 rangeEnd) {
    if (count <= 0) return;
    if (count > kSmoothingSamples) count = kSmoothingSamples;
    if (n < 1) n = 1;
    if (n > kSmoothingRows) n = kSmoothingRows;
    if (state->next < 0 || state->next >= kSmoothingRows) state->next = 0;

    if (rangeEnd >= kAveragingRangeEnd) {
        // With n = 4, a previous 100 and a new 20 give 80.
        for (i32 i = 0; i < count; ++i) row[i] = u8(((n - 1) * i32(state->previous[i]) + row[i]) / n);
    } else {
        const i32 slot = state->next;
        // Stored before the minimum is taken, so history holds raw samples and a low one stops
        // counting after n rows.
        std::memcpy(state->history[slot], row, size_t(count));
        for (i32 back = 1; back < n; ++back) {
            const u8* older = state->history[(slot - back + kSmoothingRows) % kSmoothingRows];
            for (i32 i = 0; i < count; ++i)
                if (older[i] < row[i]) row[i] = older[i];
        }
        state->next = (slot + 1) % kSmoothingRows;
    }
    std::memcpy(state->previous, row, size_t(count));
}
