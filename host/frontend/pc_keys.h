// PC keys by name. The names are those the SDL window reports for its keys ("Return",
// "Keypad -", "Left Ctrl", "A", ...), so the window and the headless scripts share one
// table; each name maps to the virtual-key code the skin key table uses.
#pragma once

#include "kernel/types.h"

struct tPcKey {
    const char* name;
    u32 virtualKey;
};

// Index of the key with that name (case-insensitive), else -1.
int FindPcKey(const char* name);
const tPcKey& PcKeyAt(int index);
int PcKeyCount();
