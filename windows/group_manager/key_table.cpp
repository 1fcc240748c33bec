#include "windows/group_manager/key_table.h"

// Key code, skin name, press and release event (the window dispatcher's pairs).
constinit const tKeyRow kKeyTable[kKeyTableRows] = {
    {0, 1, 2},    // UPARROW
    {1, 3, 4},    // DOWNARROW
    {2, 5, 6},    // LEFTARROW
    {3, 7, 8},    // RIGHTARROW
    {4, 17, 18},  // MENU
    {5, 11, 12},  // EXIT
    {6, 9, 10},   // ENTER
    {9, 23, 24},  // ZOUT
    {10, 21, 22}, // ZIN
    {8, 15, 16},  // PAGES
    {12, 19, 20}, // WAYPOINT
    {11, 27, 28}, // POWER
    {13, 29, 30}, // no skin key
    {}, {}, {}, {}, {}, {},
};

u32 FindKeyRow(u32 keyCode) {
    // The zero rows at the end are no keys: key code 0 is the first row's.
    for (u32 row = 0; row < 13; ++row)
        if (kKeyTable[row].keyCode == keyCode) return row;
    return kNoKeyRow;
}
