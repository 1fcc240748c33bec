/*
 * Holds the table that turns key names into virtual-key codes. A key is identified by its position
 * in the table: FindPcKey gives the index for a name, script steps carry that index, and PcKeyAt
 * leads from it back to the name and code. The table is constant, so an index stays valid for the
 * whole run.
 */
#include "host/frontend/pc_keys.h"

#include "host/frontend/skin_keys.h"

#include <strings.h>

namespace {

// Several names may share a code: "Return" and "Keypad Enter" both give 13, and the left and right
// Ctrl keys give the same one. Only the index tells such keys apart. Names must stay unique
// regardless of case, since the search stops at the first match.
const tPcKey kNamedKeys[] = {
    {"Return", vk::kReturn},
    {"Keypad Enter", vk::kReturn},
    {"Escape", vk::kEscape},
    {"Space", vk::kSpace},
    {"Backspace", 8},
    {"Tab", 9},
    {"End", vk::kEnd},
    {"Home", 36},
    {"PageUp", 33},
    {"PageDown", 34},
    {"Insert", 45},
    {"Delete", vk::kDelete},
    {"Left", vk::kLeft},
    {"Up", vk::kUp},
    {"Right", vk::kRight},
    {"Down", vk::kDown},
    {"Keypad -", vk::kNumpadSubtract},
    {"Keypad +", vk::kNumpadAdd},
    {"Keypad *", 106},
    {"Keypad /", 111},
    {"Keypad .", 110},
    {"Keypad 0", 96},
    {"Keypad 1", 97},
    {"Keypad 2", 98},
    {"Keypad 3", 99},
    {"Keypad 4", 100},
    {"Keypad 5", 101},
    {"Keypad 6", 102},
    {"Keypad 7", 103},
    {"Keypad 8", 104},
    {"Keypad 9", 105},
    {"-", 189},
    {"=", 187},
    {"Left Shift", vk::kShift},
    {"Right Shift", vk::kShift},
    {"Left Ctrl", vk::kControl},
    {"Right Ctrl", vk::kControl},
    {"Left Alt", vk::kAlt},
    {"Right Alt", vk::kAlt},
    {"F1", vk::kF1},
    {"F2", vk::kF2},
    {"F3", vk::kF3},
    {"F4", 115},
    {"F5", vk::kF5},
    {"F6", 117},
    {"F7", 118},
    {"F8", 119},
    {"F9", 120},
    {"F10", 121},
    {"F11", 122},
    {"F12", 123},
    // Letters and digits: the virtual key is the character itself.
    {"A", 'A'}, {"B", 'B'}, {"C", 'C'}, {"D", 'D'}, {"E", 'E'}, {"F", 'F'}, {"G", 'G'},
    {"H", 'H'}, {"I", 'I'}, {"J", 'J'}, {"K", 'K'}, {"L", 'L'}, {"M", 'M'}, {"N", 'N'},
    {"O", 'O'}, {"P", 'P'}, {"Q", 'Q'}, {"R", 'R'}, {"S", 'S'}, {"T", 'T'}, {"U", 'U'},
    {"V", 'V'}, {"W", 'W'}, {"X", 'X'}, {"Y", 'Y'}, {"Z", 'Z'},
    {"0", '0'}, {"1", '1'}, {"2", '2'}, {"3", '3'}, {"4", '4'},
    {"5", '5'}, {"6", '6'}, {"7", '7'}, {"8", '8'}, {"9", '9'},
};

constexpr int kNamedKeyCount = int(sizeof kNamedKeys / sizeof kNamedKeys[0]);

} // namespace

int FindPcKey(const char* name) {
    if (!name) return -1;
    for (int i = 0; i < kNamedKeyCount; ++i) {
        if (strcasecmp(kNamedKeys[i].name, name) == 0) return i;
    }
    return -1;
}

// The index is not checked: it must lie from 0 to PcKeyCount() - 1, so the -1 of FindPcKey has to
// be sorted out before.
const tPcKey& PcKeyAt(int index) { return kNamedKeys[index]; }
int PcKeyCount() { return kNamedKeyCount; }
