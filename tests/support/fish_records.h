// Fish put into a detector as the column processing finds them: a run at one row seen in
// five columns, closed by an empty column.
#pragma once

#include "sonar/fish/fish_tracker.h"

#include <vector>

namespace fftest {

// Stores a fish of class 0 whose top row is `top` (on a column of 1920 rows, its bottom at
// row 1900) closing at column number `column` (at least 6).
inline void StoreFishAt(tFishTracker& tracker, i32 top, u32 column) {
    std::vector<u8> bytes(1920, 0);
    tracker.ProcessColumn(bytes.data(), 0, 0, 1900, column - 6, true, false);
    for (i32 i = 0; i < 5; ++i) {
        bytes.assign(1920, 0);
        bytes[size_t(top)] = 215;
        tracker.ProcessColumn(bytes.data(), 0, 0, 1900, column - 5 + u32(i), true, false);
    }
    bytes.assign(1920, 0);
    tracker.ProcessColumn(bytes.data(), 0, 0, 1900, column, true, false);
}

} // namespace fftest
