/*
 * Samples a table's 256-step ramps down to 65 palette colours and writes them out.
 */
#include "sonar/stream/sonar_palette.h"

#include "graphics/interface/interface_graphics.h"

#include <cstring>

void SonarPaletteOf(const tColourTable& table, bool threeBands, u8 rgb[kSonarPaletteSize][3]) {
    auto copy = [&](i32 entry, const tColourBand& band, i32 position) {
        std::memcpy(rgb[entry - kSonarPaletteFirst], band.rgb[position], 3);
    };
    if (!threeBands) {
        // Dividing by 64 makes both ramp ends appear: j 32 takes position 127 and j 64 takes 255.
        for (i32 j = 0; j < kSonarPaletteSize; ++j) copy(kSonarPaletteFirst + j, table.band[0], j * 255 / 64);
        return;
    }
    copy(kSonarPaletteFirst, table.band[0], 0);
    // Dividing by the count stops short of the ramp's end: the last position is 239 here and 249
    // below.
    for (i32 j = 0; j < 16; ++j) copy(189 + j, table.band[2], j * 255 / 16);
    for (i32 j = 0; j < 48; ++j) copy(205 + j, table.band[1], j * 255 / 48);
}

void WriteSonarPalette(const u8 rgb[kSonarPaletteSize][3]) {
    if (!GraphicsServerBuilt()) return; // a sonar without graphics (package tests)
    tInterfaceGraphics graphics;
    for (i32 j = 0; j < kSonarPaletteSize; ++j) {
        const u32 index = u32(kSonarPaletteFirst + j);
        graphics.SetPaletteEntry(&index, &rgb[j][0], &rgb[j][1], &rgb[j][2]);
    }
}
