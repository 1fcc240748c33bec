#include "sonar/stream/colour_tables.h"

const tColourTable& BuiltInColourTable(i32) {
    static const tColourTable table;
    return table;
}

tColourTables::tColourTables()
    : custom_(BuiltInColourTable(kCustomColourTable)), customBands_(BuiltInColourTable(kCustomBandColourTable)) {}

const tColourTable& tColourTables::At(i32 index) const {
    index = ValidColourTable(index);
    if (index == kCustomColourTable) return custom_;
    if (index == kCustomBandColourTable) return customBands_;
    return BuiltInColourTable(index);
}

void tColourTables::SetCustomColourTable(const tSonarPalette&) {}
void tColourTables::SetCustomBandColourTable(const tSonarPalettes&) {}
