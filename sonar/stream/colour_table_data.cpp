// The built-in colour tables as control points, each band ramped through the chart
// palette ramp into its 256 colours. Tables 0 and 1 are the day and night defaults of
// record 12, 9 and 10 those of the models with the model flag; 19 and 22 are the
// starting contents of the custom tables.
#include "sonar/chart/palette_ramp.h"
#include "sonar/stream/colour_map.h"
#include "sonar/stream/colour_tables.h"


namespace {

// A band as written in source: header values and up to eight control points.
struct tBandSource {
    u16 bandLength;
    u8 bandColour;
    u8 backgroundColour;
    i32 pointCount;
    tPaletteControlPoint points[8];
};

// The sonar palette indexes the headers name.
constexpr u8 kFirst = kSonarPaletteFirst; // the weakest colour: the background
constexpr u8 kLast = kSonarPaletteLast;   // the strongest colour

constexpr tBandSource kSingleTables[kSingleColourTableCount] = {
    /* 0 day: white water, blue, green, yellow, red */
    {0, kLast, kFirst, 6, {{0, {255, 255, 255}}, {40, {120, 180, 255}}, {90, {0, 60, 220}}, {150, {0, 190, 60}}, {210, {250, 230, 0}}, {255, {220, 0, 0}}}},
    /* 1 night: black water, dark blue to red */
    {0, kLast, kFirst, 6, {{0, {0, 0, 0}}, {40, {0, 20, 90}}, {90, {0, 60, 200}}, {150, {0, 170, 50}}, {210, {230, 200, 0}}, {255, {200, 0, 0}}}},
    /* 2 grey on white */
    {0, kLast, kFirst, 2, {{0, {255, 255, 255}}, {255, {0, 0, 0}}}},
    /* 3 grey on black */
    {0, kLast, kFirst, 2, {{0, {0, 0, 0}}, {255, {255, 255, 255}}}},
    /* 4 amber */
    {0, kLast, kFirst, 3, {{0, {0, 0, 0}}, {128, {160, 80, 0}}, {255, {255, 200, 60}}}},
    /* 5 blue water, brown bottom */
    {8, kLast, kFirst, 4, {{0, {0, 30, 90}}, {100, {40, 120, 200}}, {200, {150, 90, 30}}, {255, {90, 40, 10}}}},
    /* 6 green screen */
    {0, kLast, kFirst, 2, {{0, {0, 0, 0}}, {255, {40, 255, 40}}}},
    /* 7 red scale */
    {0, kLast, kFirst, 3, {{0, {255, 255, 255}}, {128, {255, 120, 120}}, {255, {150, 0, 0}}}},
    /* 8 ice */
    {0, kLast, kFirst, 3, {{0, {240, 250, 255}}, {128, {100, 160, 230}}, {255, {0, 0, 120}}}},
    /* 9 day of the flagged models: pale blue water */
    {0, kLast, kFirst, 5, {{0, {220, 235, 255}}, {70, {60, 120, 255}}, {140, {0, 180, 90}}, {200, {255, 210, 0}}, {255, {200, 30, 0}}}},
    /* 10 night of the flagged models */
    {0, kLast, kFirst, 5, {{0, {0, 0, 20}}, {70, {0, 40, 160}}, {140, {0, 150, 80}}, {200, {220, 180, 0}}, {255, {180, 20, 0}}}},
    /* 11 sepia */
    {0, kLast, kFirst, 2, {{0, {250, 240, 220}}, {255, {80, 50, 20}}}},
    /* 12 violet */
    {0, kLast, kFirst, 3, {{0, {0, 0, 0}}, {128, {120, 0, 160}}, {255, {255, 180, 255}}}},
    /* 13 thermal */
    {0, kLast, kFirst, 5, {{0, {0, 0, 0}}, {64, {80, 0, 120}}, {128, {200, 0, 40}}, {192, {255, 140, 0}}, {255, {255, 255, 200}}}},
    /* 14 cyan */
    {0, kLast, kFirst, 2, {{0, {0, 20, 30}}, {255, {0, 255, 255}}}},
    /* 15 day with a white line */
    {16, kLast, kFirst, 4, {{0, {255, 255, 255}}, {80, {0, 90, 255}}, {170, {0, 200, 0}}, {255, {255, 0, 0}}}},
    /* 16 olive */
    {0, kLast, kFirst, 2, {{0, {240, 240, 200}}, {255, {60, 80, 0}}}},
    /* 17 rainbow */
    {0, kLast, kFirst, 6, {{0, {80, 0, 120}}, {51, {0, 0, 255}}, {102, {0, 200, 255}}, {153, {0, 220, 0}}, {204, {255, 230, 0}}, {255, {255, 0, 0}}}},
    /* 18 dusk */
    {0, kLast, kFirst, 3, {{0, {30, 30, 60}}, {128, {120, 90, 160}}, {255, {255, 200, 120}}}},
    /* 19 custom start: the day table */
    {0, kLast, kFirst, 6, {{0, {255, 255, 255}}, {40, {120, 180, 255}}, {90, {0, 60, 220}}, {150, {0, 190, 60}}, {210, {250, 230, 0}}, {255, {220, 0, 0}}}},
};

// Three-band tables: band 0 the surface (one colour, 188), band 1 the water column
// (205..252), band 2 the bottom (189..204).
constexpr tBandSource kBandTables[3][3] = {
    /* 20 day */
    {{0, kFirst, kFirst, 2, {{0, {255, 255, 255}}, {255, {255, 255, 255}}}},
     {0, 205, kFirst, 4, {{0, {200, 220, 255}}, {90, {0, 80, 255}}, {180, {0, 200, 60}}, {255, {255, 220, 0}}}},
     {8, 189, kFirst, 3, {{0, {255, 160, 0}}, {128, {200, 40, 0}}, {255, {90, 0, 0}}}}},
    /* 21 night */
    {{0, kFirst, kFirst, 2, {{0, {0, 0, 0}}, {255, {0, 0, 0}}}},
     {0, 205, kFirst, 4, {{0, {0, 20, 60}}, {90, {0, 60, 200}}, {180, {0, 160, 50}}, {255, {220, 190, 0}}}},
     {8, 189, kFirst, 3, {{0, {220, 130, 0}}, {128, {170, 30, 0}}, {255, {70, 0, 0}}}}},
    /* 22 custom start: as 20 */
    {{0, kFirst, kFirst, 2, {{0, {255, 255, 255}}, {255, {255, 255, 255}}}},
     {0, 205, kFirst, 4, {{0, {200, 220, 255}}, {90, {0, 80, 255}}, {180, {0, 200, 60}}, {255, {255, 220, 0}}}},
     {8, 189, kFirst, 3, {{0, {255, 160, 0}}, {128, {200, 40, 0}}, {255, {90, 0, 0}}}}},
};

constexpr tColourBand Expand(const tBandSource& source) {
    tSonarPalette ramp;
    RampPalette(ramp, source.points, source.pointCount);
    tColourBand band;
    band.bandLength = source.bandLength;
    band.bandColour = source.bandColour;
    band.backgroundColour = source.backgroundColour;
    for (i32 i = 0; i < 256; ++i)
        for (i32 c = 0; c < 3; ++c) band.rgb[i][c] = ramp.rgb[i][c];
    return band;
}

struct tBuiltInTables {
    tColourTable table[kColourTableCount];
    constexpr tBuiltInTables() {
        for (i32 i = 0; i < kSingleColourTableCount; ++i) table[i].band[0] = Expand(kSingleTables[i]);
        for (i32 i = 0; i < 3; ++i)
            for (i32 b = 0; b < 3; ++b) table[kSingleColourTableCount + i].band[b] = Expand(kBandTables[i][b]);
    }
};

constexpr tBuiltInTables kBuiltInTables;

} // namespace

const tColourTable& BuiltInColourTable(i32 index) { return kBuiltInTables.table[ValidColourTable(index)]; }
