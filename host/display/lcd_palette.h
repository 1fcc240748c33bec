// The LCD's 16 grey levels and how contrast, brightness and backlight change them.
//
// Pure arithmetic: the screen buffer keeps the settings and the resulting colour table
// under its lock (see host/display/screen_buffer.h).
#pragma once

#include "kernel/types.h"

inline constexpr int kLcdLevels = 16;

// The panel's grey levels as 0x00RRGGBB, index 0 (black) to 15 (white).
extern const u32 kLcdGreyLevels[kLcdLevels];

struct tLcdSettings {
    i16 contrast = 10;
    i16 brightness = 10;
    u8 backlight = 0; // 0 = off: every channel 96 darker
    u8 inverted = 0;  // non-zero: grey g shows the colour of grey 15 - g
};

// Contrast step on one channel: only values 16..240 are stretched around 128.
int AdjustLcdContrast(int channel, int contrast);
// Brightness step on one channel (the backlight decides between the two formulas).
int AdjustLcdBrightness(int channel, int brightness, u8 backlight);

// Fills table[16] (0x00RRGGBB) from the grey levels and the settings; while inverted,
// entry g holds what entry 15 - g would hold otherwise.
void BuildLcdPalette(const tLcdSettings& settings, u32 table[kLcdLevels]);
