#include "windows/keyboard/keyboard_navigation.h"

#include "windows/keyboard/keyboard.h"

#include <cstdlib>

namespace {

// Row A: SHIFT, Space, BACKSPACE, Clear; row B: the cursor keys, the layout key, Accept,
// Cancel. Each spans whole grid columns.
constexpr tCommandPlace kPlaces[kCommandCount] = {
    {0, 0, 1}, {0, 2, 4}, {0, 5, 7}, {0, 8, 9}, {1, 0, 0}, {1, 1, 1}, {1, 2, 3}, {1, 4, 6}, {1, 7, 9},
};

// The key of grid row `row` nearest to `column` (the left one on a tie); -1 for none.
i32 NearestInRow(i32 row, i32 column) {
    i32 best = -1, bestDistance = kKeyGridColumns + 1;
    for (i32 c = 0; c < kKeyGridColumns; ++c) {
        const i32 cell = row * kKeyGridColumns + c;
        if (!CellHasKey(cell)) continue;
        const i32 d = std::abs(c - column);
        if (d < bestDistance) {
            best = cell;
            bestDistance = d;
        }
    }
    return best;
}

// The next key along the row, wrapping round it.
i32 AlongRow(i32 cell, i32 step) {
    const i32 row = cell / kKeyGridColumns;
    for (i32 k = 1; k < kKeyGridColumns; ++k) {
        const i32 c = ((cell % kKeyGridColumns) + step * k + kKeyGridColumns) % kKeyGridColumns;
        if (CellHasKey(row * kKeyGridColumns + c)) return row * kKeyGridColumns + c;
    }
    return kNoKeyMove;
}

i32 CommandAt(i32 row, i32 column) {
    for (u8 k = 0; k < kCommandCount; ++k)
        if (kPlaces[k].row == row && column >= kPlaces[k].first && column <= kPlaces[k].last)
            return kFirstCommandSlot + k;
    return kNoKeyMove;
}

// Every key leaves in every direction where there is a key to go to, so the arrows reach
// each key from every other: Up from the top row is the only way that stays.
i32 GridMove(i32 cell, u8 direction) {
    const i32 row = cell / kKeyGridColumns, column = cell % kKeyGridColumns;
    switch (direction) {
    case 0: return row > 0 ? NearestInRow(row - 1, column) : kNoKeyMove;
    case 1: return row + 1 < kKeyGridRows ? NearestInRow(row + 1, column) : CommandAt(0, column);
    case 2: return AlongRow(cell, -1);
    default: return AlongRow(cell, 1);
    }
}

i32 CommandMove(u8 command, u8 direction) {
    const tCommandPlace& p = kPlaces[command];
    switch (direction) {
    case 0: return p.row == 0 ? NearestInRow(kKeyGridRows - 1, p.first) : CommandAt(0, p.first);
    case 1: return p.row == 0 ? CommandAt(1, p.first) : kNoKeyMove;
    case 2: return p.first > 0 ? CommandAt(p.row, p.first - 1) : kNoKeyMove;
    default: return p.last + 1 < kKeyGridColumns ? CommandAt(p.row, p.last + 1) : kNoKeyMove;
    }
}

} // namespace

tCommandPlace CommandPlace(u8 command) { return command < kCommandCount ? kPlaces[command] : tCommandPlace{0, 0, 0}; }

i32 KeyMove(i32 from, u8 direction) {
    if (from >= 0 && from < kKeyGridCells) return CellHasKey(from) ? GridMove(from, direction) : kNoKeyMove;
    const i32 command = from - kFirstCommandSlot;
    if (command >= 0 && command < kCommandCount) return CommandMove(u8(command), direction);
    return kNoKeyMove;
}
