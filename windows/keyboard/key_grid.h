// The on-screen keyboard's key grid: 5 rows of 10 cells, each cell a 20-byte record with
// its character in the four modes, a four-bit border mask and run-time words. A cell
// whose character is a blank has no key.
//
// The border mask (bit 0 left, bit 1 right, bit 2 up, bit 3 down) is kept as the record
// holds it; the highlight does not follow it, as some masks would leave keys stuck (no
// way down from most of the last row). Left and Right go to the nearest key of the row
// and wrap round it; Up and Down go to the nearest key of the row above or below, and
// Down from the last row to the command keys (keyboard_navigation.h).
#pragma once

#include "kernel/types.h"

inline constexpr i32 kKeyGridRows = 5;
inline constexpr i32 kKeyGridColumns = 10;
inline constexpr i32 kKeyGridCells = kKeyGridRows * kKeyGridColumns;

// The modes, in the order of a cell's characters.
enum tKeyMode : u8 { kModeQwertyUpper = 0, kModeQwertyLower = 1, kModeAlphaUpper = 2, kModeAlphaLower = 3 };

enum tBorderBit : u8 { kBorderLeft = 1, kBorderRight = 2, kBorderUp = 4, kBorderDown = 8 };

struct tKeyCell {
    char chars[4];
    u16 word4 = 0xFFFF;
    u16 word6 = 0;
    u8 border = 0;
    u8 unused[3] = {};
    u16 words[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
};
static_assert(sizeof(tKeyCell) == 20, "a key grid record is 20 bytes");

// The table, row by row.
const tKeyCell* KeyGrid();

// The mode of a case and a layout.
inline constexpr u8 KeyMode(u8 upperCase, u8 alphabetic) {
    return alphabetic ? (upperCase ? kModeAlphaUpper : kModeAlphaLower)
                      : (upperCase ? kModeQwertyUpper : kModeQwertyLower);
}
// The character of cell `cell` (0..49) in a mode; a blank for none.
char KeyCharacter(i32 cell, u8 mode);
// True when the cell has a key (its character is not a blank in any mode).
bool CellHasKey(i32 cell);
