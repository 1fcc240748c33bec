// The highlight's moves between the keyboard's keys: the grid's rows and the two command
// rows below it, so that the arrows reach every key from every other. Positions are cells of the grid (0..49) or command slots
// (kFirstCommandSlot + command).
#pragma once

#include "kernel/types.h"
#include "windows/keyboard/key_grid.h"

inline constexpr i32 kFirstCommandSlot = 100;
inline constexpr i32 kNoKeyMove = -1;

// A command key's row (0 or 1) and the first and last grid column it spans.
struct tCommandPlace {
    i32 row;
    i32 first;
    i32 last;
};
tCommandPlace CommandPlace(u8 command);

// The position the highlight reaches from `from` in a direction (tFocusDirection: 0 up,
// 1 down, 2 left, 3 right); kNoKeyMove when it stays.
i32 KeyMove(i32 from, u8 direction);
