/*
 * Keeps its own copies of the two custom tables, seeded from the built-in ones, and serves the
 * others from shared constants. The setters overwrite in place, so a reference from At shows the
 * new colours.
 */
#include "sonar/stream/colour_tables.h"

#include <cstring>

tColourTables::tColourTables()
    : custom_(BuiltInColourTable(kCustomColourTable)), customBands_(BuiltInColourTable(kCustomBandColourTable)) {}

const tColourTable& tColourTables::At(i32 index) const {
    index = ValidColourTable(index);
    if (index == kCustomColourTable) return custom_;
    if (index == kCustomBandColourTable) return customBands_;
    return BuiltInColourTable(index);
}

namespace {

void LoadBand(tColourBand& band, const tSonarPalette& palette) {
    // SetCustomBandColourTable checks band 0's index only, so a negative one in band 1 or 2
    // becomes 0 here.
    band.bandLength = u16(palette.index < 0 ? 0 : palette.index);
    band.bandColour = palette.first;
    band.backgroundColour = palette.second;
    std::memcpy(band.rgb, palette.rgb, sizeof band.rgb);
}

} // namespace

void tColourTables::SetCustomColourTable(const tSonarPalette& palette) {
    if (palette.index < 0) return;
    LoadBand(custom_.band[0], palette);
}

void tColourTables::SetCustomBandColourTable(const tSonarPalettes& palettes) {
    if (palettes.palette[0].index < 0) return;
    for (i32 b = 0; b < 3; ++b) LoadBand(customBands_.band[b], palettes.palette[b]);
}
