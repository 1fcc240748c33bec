// The window factory's settings, DataStorage record 26 (item 0): four bytes and a word
// that the factory stores and reloads and other packages read from its active copy.
// Stored as b0, b1, the word, b2, b3 (eight bytes); all 0 by default.
#pragma once

#include "kernel/types.h"

inline constexpr u32 kWindowFactorySettingsRecord = 26;

struct tWindowFactorySettings {
    u8 advancedUser = 0;  // b0: the advanced-user flag
    u8 b1 = 0;
    u32 word = 0;
    u8 iceFishing = 0;    // b2: the ice-fishing flag
    u8 b3 = 0;
    bool operator==(const tWindowFactorySettings&) const = default;
};

// Reads record 26 into `out`. A record that is missing or not eight bytes long gives the
// defaults, which are written back; true when the stored record was used.
bool LoadWindowFactorySettings(tWindowFactorySettings& out);
// Writes record 26, saves it to the settings image and makes it the active factory's
// copy.
void SaveWindowFactorySettings(const tWindowFactorySettings& settings);
// Makes `settings` the active factory's copy (under the factory's lock); nothing is stored.
void SetWindowFactorySettings(const tWindowFactorySettings& settings);
// The active factory's copy (the defaults while no factory is built).
tWindowFactorySettings WindowFactorySettings();
