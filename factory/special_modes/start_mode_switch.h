// How the unit starts next, chosen in the factory test sequence: the stored settings are
// prepared for it, the screen blinks and the unit powers off. The special-modes window
// offers all three; the display test starts demo mode the same way.
#pragma once

#include "kernel/types.h"

enum tNextStartMode : u32 {
    // Default settings: the whole settings image erased.
    kNextStartNormal = 0,
    // Demo mode with otherwise default settings (a model that refuses demo mode and has
    // no sonar starts as normal).
    kNextStartDemo = 1,
    // Burn-in: records 97 = 1 and 154 = 0 saved.
    kNextStartBurnIn = 2,
};

// The blink: four flips of the display inversion, half a second each.
inline constexpr u32 kStartModeBlinkFlips = 4;
inline constexpr u32 kStartModeBlinkMicroseconds = 500000;

// Prepares the settings for `mode`, keeps the settings image as it then is until the
// process exits (so that no other task's save lands in it), blinks and powers off. Runs on
// the calling task; a mode above 2 changes no settings.
void SwitchStartModeAndPowerOff(u32 mode);
