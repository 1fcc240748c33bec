/*
 * Checks how a colour table is chosen and turned into palette colours. An index or record 12 picks
 * a table, received palettes replace custom tables 19 and 22, and SonarPaletteOf samples a table's
 * 256-entry bands down to the entries for colours 188 to 252. The built-in tables serve as the
 * reference: a custom table that must stay untouched is compared with its built-in start.
 */
#include "sonar/stream/chart_stream.h"
#include "sonar/stream/chart_streams.h"
#include "sonar/stream/colour_tables.h"
#include "sonar/stream/sonar_palette.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// -1 and 23 lie just outside the tables 0 to 22. The stream reports the table it fell back to, not
// the index it was given.
TEST(ColourTables, IndexesOutsideTheTablesSelectTableZero) {
    const tColourTables tables;
    for (i32 index : {-1, 23, 1000}) {
        EXPECT_EQ(tables.At(index), tables.At(0)) << index;
        tChartStream stream;
        stream.SetColourTable(index, tables);
        EXPECT_EQ(stream.ColourTable(), 0) << index;
    }
}

TEST(ColourTables, BuiltInTablesAreRampsWithTheirEnds) {
    // Table 0 runs from white (entry 0) to red (255); table 3 is grey on black.
    const tColourTable& day = BuiltInColourTable(0);
    EXPECT_EQ(day.band[0].rgb[0][0], 255);
    EXPECT_EQ(day.band[0].rgb[255][0], 220);
    EXPECT_EQ(day.band[0].rgb[255][1], 0);
    const tColourTable& grey = BuiltInColourTable(3);
    for (i32 i : {0, 100, 255}) EXPECT_EQ(grey.band[0].rgb[i][1], i) << i;
    // The custom starts: 19 as the day table, 22 as table 20.
    EXPECT_EQ(BuiltInColourTable(19), BuiltInColourTable(0));
    EXPECT_EQ(BuiltInColourTable(22), BuiltInColourTable(20));
    // Every table differs from its neighbour except the custom starts.
    for (i32 i = 1; i < kColourTableCount; ++i)
        if (i != 19 && i != 22) {
            EXPECT_FALSE(BuiltInColourTable(i) == BuiltInColourTable(i - 1)) << i;
        }
}

TEST(SonarPalette, SingleAndThreeBandPositions) {
    // Red holds the entry's position and green the band's number, so a palette colour tells which
    // entry of which band it came from.
    tColourTable table;
    for (i32 b = 0; b < 3; ++b)
        for (i32 i = 0; i < 256; ++i) table.band[b].rgb[i][0] = u8(i), table.band[b].rgb[i][1] = u8(b);
    u8 rgb[kSonarPaletteSize][3];
    SonarPaletteOf(table, false, rgb);
    EXPECT_EQ(rgb[0][0], 0);
    EXPECT_EQ(rgb[1][0], 3);   // 255 / 64
    EXPECT_EQ(rgb[64][0], 255);
    SonarPaletteOf(table, true, rgb);
    EXPECT_EQ(rgb[0][0], 0);             // 188: band 0's first
    EXPECT_EQ(rgb[0][1], 0);
    EXPECT_EQ(rgb[1][1], 2);             // 189..204: band 2
    // Band 2 has 16 colours, and the one at place j takes entry j x 255 / 16. The last, j = 15,
    // therefore takes entry 239 and not 255.
    EXPECT_EQ(rgb[16][0], 15 * 255 / 16);
    EXPECT_EQ(rgb[17][1], 1);            // 205..252: band 1
    EXPECT_EQ(rgb[64][0], 47 * 255 / 48);
}

TEST(ColourTables, CustomTablesTakeRecords73And74FromIndexZeroOn) {
    tColourTables tables;
    tSonarPalette palette;
    palette.index = -1;
    palette.rgb[10][0] = 99;
    tables.SetCustomColourTable(palette);
    EXPECT_EQ(tables.At(19), BuiltInColourTable(19));
    palette.index = 12;
    palette.first = 3;
    palette.second = 4;
    tables.SetCustomColourTable(palette);
    EXPECT_EQ(tables.At(19).band[0].bandLength, 12);
    EXPECT_EQ(tables.At(19).band[0].bandColour, 3);
    EXPECT_EQ(tables.At(19).band[0].backgroundColour, 4);
    EXPECT_EQ(tables.At(19).band[0].rgb[10][0], 99);

    tSonarPalettes three;
    three.palette[2].rgb[0][2] = 77;
    tables.SetCustomBandColourTable(three); // first index -1: ignored
    EXPECT_EQ(tables.At(22), BuiltInColourTable(22));
    // The first palette's index decides for all three: only this one is set, yet the colour in the
    // third palette arrives in band 2. Index 0 already counts as valid.
    three.palette[0].index = 0;
    tables.SetCustomBandColourTable(three);
    EXPECT_EQ(tables.At(22).band[2].rgb[0][2], 77);
}

TEST(ColourTables, RecordTwelveByColourMode) {
    tSonarColourTable record;
    record.a[0] = 9;
    record.b[0] = 10;
    EXPECT_EQ(ColourTableForMode(record, 0), 9);
    EXPECT_EQ(ColourTableForMode(record, 1), 9);
    EXPECT_EQ(ColourTableForMode(record, 2), 10);
}

} // namespace
