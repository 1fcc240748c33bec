/*
 * Holds the constant table of the on-screen keyboard's characters and answers lookups in it by
 * cell and mode. CellHasKey asks KeyCharacter for each mode, so the range check there serves both,
 * and a cell outside the grid simply has no key.
 */
#include "windows/keyboard/key_grid.h"

namespace {

// The characters must be given in the order of tKeyMode, because the mode is used directly as the
// index into chars.
constexpr tKeyCell Cell(char qu, char ql, char au, char al, u8 border) {
    return tKeyCell{{qu, ql, au, al}, 0xFFFF, 0, border, {}, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}};
}
// A character that is the same in every mode.
constexpr tKeyCell Same(char c, u8 border) { return Cell(c, c, c, c, border); }
constexpr tKeyCell Blank() { return Same(' ', 0); }

// Cells run row by row, so row and column are cell / 10 and cell % 10. Blanks must stay in place
// to keep later keys in their columns. Cell 35 is row 3, column 5: 'H' in mode 0 and 'p' in mode
// 3.
constexpr tKeyCell kGrid[kKeyGridCells] = {
    // Row 1: punctuation.
    Blank(), Blank(), Blank(), Same(',', 10), Same('.', 11), Same('*', 11), Same('-', 11), Same('+', 9), Blank(),
    Blank(),
    // Row 2: digits.
    Same('1', 11), Same('2', 11), Same('3', 15), Same('4', 15), Same('5', 15), Same('6', 15), Same('7', 15),
    Same('8', 15), Same('9', 11), Same('0', 11),
    // Row 3.
    Cell('Q', 'q', 'A', 'a', 15), Cell('W', 'w', 'B', 'b', 15), Cell('E', 'e', 'C', 'c', 15),
    Cell('R', 'r', 'D', 'd', 15), Cell('T', 't', 'E', 'e', 15), Cell('Y', 'y', 'F', 'f', 15),
    Cell('U', 'u', 'G', 'g', 15), Cell('I', 'i', 'H', 'h', 15), Cell('O', 'o', 'I', 'i', 15),
    Cell('P', 'p', 'J', 'j', 7),
    // Row 4.
    Cell('A', 'a', 'K', 'k', 15), Cell('S', 's', 'L', 'l', 15), Cell('D', 'd', 'M', 'm', 15),
    Cell('F', 'f', 'N', 'n', 15), Cell('G', 'g', 'O', 'o', 15), Cell('H', 'h', 'P', 'p', 15),
    Cell('J', 'j', 'Q', 'q', 15), Cell('K', 'k', 'R', 'r', 15), Cell('L', 'l', 'S', 's', 7), Blank(),
    // Row 5.
    Cell('Z', 'z', 'T', 't', 6), Cell('X', 'x', 'U', 'u', 7), Cell('C', 'c', 'V', 'v', 15),
    Cell('V', 'v', 'W', 'w', 7), Cell('B', 'b', 'X', 'x', 7), Cell('N', 'n', 'Y', 'y', 7),
    Cell('M', 'm', 'Z', 'z', 5), Blank(), Blank(), Blank(),
};

} // namespace

const tKeyCell* KeyGrid() { return kGrid; }

char KeyCharacter(i32 cell, u8 mode) {
    if (cell < 0 || cell >= kKeyGridCells || mode > kModeAlphaLower) return ' ';
    return kGrid[cell].chars[mode];
}

bool CellHasKey(i32 cell) {
    for (u8 mode = 0; mode <= kModeAlphaLower; ++mode)
        if (KeyCharacter(cell, mode) != ' ') return true;
    return false;
}
