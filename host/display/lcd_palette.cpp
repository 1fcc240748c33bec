/*
 * Turns the sixteen grey levels into a colour table by running each channel through contrast, then
 * brightness, with a clamp to 0..255 after both steps so that no channel spills into its neighbour
 * when repacked.
 */
#include "host/display/lcd_palette.h"

const u32 kLcdGreyLevels[kLcdLevels] = {
    0x000000, 0x303030, 0x404040, 0x505050, 0x909090, 0xA0A0A0, 0xA8A8A8, 0xB0B0B0,
    0xB8B8B8, 0xC0C0C0, 0xC8C8C8, 0xD0D0D0, 0xD8D8D8, 0xE0E0E0, 0xF0F0F0, 0xFFFFFF,
};

namespace {

int Clamp(int c) {
    if (c < 1) return 0;
    if (c >= 255) return 255;
    return c;
}

} // namespace

int AdjustLcdContrast(int c, int contrast) {
    // Contrast 10 is neutral, since 20 / 20 gives c back; contrast 20 moves 144 to 30 * 16 / 20 +
    // 128 = 152.
    if (c >= 16 && c <= 240) c = (contrast + 10) * (c - 128) / 20 + 128; // C++ truncates toward zero
    return Clamp(c);
}

int AdjustLcdBrightness(int c, int brightness, u8 backlight) {
    c = backlight ? c + brightness * 64 / 10 - 64 : c - 96;
    return Clamp(c);
}

void BuildLcdPalette(const tLcdSettings& s, u32 table[kLcdLevels]) {
    for (int i = 0; i < kLcdLevels; ++i) {
        u32 rgb = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            int c = int((kLcdGreyLevels[i] >> shift) & 0xFF);
            c = AdjustLcdContrast(c, s.contrast);
            c = AdjustLcdBrightness(c, s.brightness, s.backlight);
            rgb |= u32(c) << shift;
        }
        table[s.inverted ? kLcdLevels - 1 - i : i] = rgb;
    }
}
