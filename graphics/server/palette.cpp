/*
 * Edits the current palette and matches RGB colours to it. Entries hold grey levels of 0 to 15, so
 * colours are reduced on the way in and levels multiplied by 16 on the way out or for comparison.
 */
#include "graphics/server/graphics_server.h"

#include "graphics/colors/palette_indices.h"

u32 tGraphicsServer::SetPaletteEntry(u32 index, u8 red, u8 /*green*/, u8 /*blue*/) {
    if (index >= kPaletteSize) return 1;
    tServerLockGuard guard(lock_);
    // Only the top four bits survive: red 255 is stored as 15 and reads back as 240.
    currentPalette_[index] = u8(red >> 4);
    return 0;
}

u32 tGraphicsServer::GetPaletteEntry(u32 index, u8* red, u8* green, u8* blue) {
    tServerLockGuard guard(lock_);
    if (index >= kPaletteSize) {
        *red = *green = *blue = 0;
        return 1;
    }
    const u8 level = u8(currentPalette_[index] * 16);
    *red = *green = *blue = level;
    return 0;
}

u32 tGraphicsServer::SetPaletteBank(i32 bank) {
    tServerLockGuard guard(lock_);
    if (bank != 0) return 1;
    currentPalette_ = palette_;
    return 0;
}

i32 tGraphicsServer::GetPaletteBank(i32* value) {
    tServerLockGuard guard(lock_);
    *value = paletteBank_ >= 0 && *value < 1 ? paletteBank_ : 2;
    return paletteBank_;
}

u8 tGraphicsServer::NearestPaletteIndex(u32 rgb) {
    tServerLockGuard guard(lock_);
    const i32 r = i32((rgb >> 16) & 0xFF);
    const i32 g = i32((rgb >> 8) & 0xFF);
    const i32 b = i32(rgb & 0xFF);
    u8 best = 0;
    i32 bestDistance = 0x7FFFFFFF;
    for (u32 index = 0; index <= 251; ++index) {
        const i32 grey = (currentPalette_[index] * 16) & 0xFF;
        // Squared distance over the three channels: white against level 15 gives 3 x 15 x 15 =
        // 675.
        const i32 distance = (r - grey) * (r - grey) + (g - grey) * (g - grey) + (b - grey) * (b - grey);
        if (distance < bestDistance) {
            best = u8(index);
            bestDistance = distance;
            if (distance == 0) break;
        }
    }
    return best;
}

void tGraphicsServer::MapRgbTable(const u32* rgb, u8* indices) {
    // Holding the lock across the loop matches the whole table against one palette state.
    // NearestPaletteIndex locks again, so this relies on the mutex letting its holder re-enter.
    tServerLockGuard guard(lock_);
    for (u32 i = 0; i < kPaletteSize; ++i) indices[i] = NearestPaletteIndex(rgb[i]);
}

// Each division drops its remainder: (100, 150, 200) averages 150, and 2400 / 255 gives 9.
u8 RgbToGrey(u8 r, u8 g, u8 b) {
    // White would give 16, one past the last grey.
    const u32 grey = (u32(r) + g + b) / 3 * 16 / 255;
    return u8(grey < 15 ? grey : 15);
}
