// The chart colour tables: 20 single tables (0..19) and 3 three-band tables (20..22),
// each band a header (band length, band colour, background colour) and 256 RGB colours.
// Table 19 and table 22 are the custom tables that settings records 73 and 74 replace;
// the others are built in (colour_table_data.cpp, ramps of control points).
#pragma once

#include "kernel/types.h"
#include "sonar/records/sonar_records.h"

inline constexpr i32 kColourTableCount = 23;
inline constexpr i32 kSingleColourTableCount = 20;
inline constexpr i32 kCustomColourTable = 19;
inline constexpr i32 kCustomBandColourTable = 22;

// One band of a colour table (the 780-byte table layout: a u16 band length at byte 0,
// the band colour index at byte 4, the background colour index at byte 8, then 256
// RGB triples).
struct tColourBand {
    u16 bandLength = 0;      // sample rows painted in the band colour at a band's top
    u8 bandColour = 0;       // palette index
    u8 backgroundColour = 0; // palette index
    u8 rgb[256][3] = {};
    bool operator==(const tColourBand&) const = default;
};

// A colour table: single tables use band 0 only.
struct tColourTable {
    tColourBand band[3];
    bool operator==(const tColourTable&) const = default;
};

// True for the three-band tables 20..22.
constexpr bool IsBandColourTable(i32 index) { return index >= kSingleColourTableCount && index < kColourTableCount; }
// An index outside 0..22 is table 0.
constexpr i32 ValidColourTable(i32 index) { return index < 0 || index >= kColourTableCount ? 0 : index; }

// The built-in table of an index (its custom start for 19 and 22); table 0 for an index
// outside 0..22.
const tColourTable& BuiltInColourTable(i32 index);

// The 23 tables of a server: the built-in ones and the two custom ones.
class tColourTables {
public:
    tColourTables();
    // Table `index` (taken as 0 outside 0..22).
    const tColourTable& At(i32 index) const;
    // Record 73 into table 19: its index is the band length, its two bytes the band and
    // background colours. Ignored for a negative index.
    void SetCustomColourTable(const tSonarPalette& palette);
    // Record 74 into table 22, band by band as above. Ignored for a negative first index.
    void SetCustomBandColourTable(const tSonarPalettes& palettes);

private:
    tColourTable custom_;
    tColourTable customBands_;
};
