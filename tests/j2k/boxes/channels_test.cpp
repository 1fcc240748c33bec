// The channel table over the palette, component mapping and channel definitions.
#include "tests/j2k/boxes/box_fixture.h"

namespace boxtest {
namespace {

// Builds a pclr box: entry count, column count, one depth byte per column, then the values row by
// row. Rows are as wide as the depth bytes ask for, so a caller gives only depths and the values
// always fit them.
Bytes Palette(u32 entries, std::initializer_list<u8> depthBytes) {
    Bytes p;
    PutU16(p, entries);
    p.push_back(u8(depthBytes.size()));
    u32 rowBytes = 0;
    for (u8 b : depthBytes) {
        p.push_back(b);
        // The low seven bits hold the depth less one and the top bit marks signed values, which
        // takes no extra room: 0x87 gives (7 + 8) / 8 = 1 byte, 11 gives 2 and 31 gives 4.
        rowBytes += ((b & 0x7F) + 8) / 8;
    }
    for (u32 e = 0; e < entries; ++e) {
        // A value is its row times 16 plus its place in the row, so a read at a wrong offset gives
        // a different number. With 7-byte rows, row 1 holds 0x10 to 0x16.
        for (u32 k = 0; k < rowBytes; ++k)
            p.push_back(u8(e * 16 + k));
    }
    return Box("pclr", p);
}

// Type 1 takes the channel from a palette column, type 0 takes the component directly; the tests
// use type 2 as an unknown one.
struct Map {
    u32 component, type, column;
};
// The box has no entry count: a reader has to divide the payload length by the 4 bytes an entry
// takes.
Bytes Mapping(std::initializer_list<Map> entries) {
    Bytes p;
    for (const Map& m : entries) {
        PutU16(p, m.component);
        p.push_back(u8(m.type));
        p.push_back(u8(m.column));
    }
    return Box("cmap", p);
}

struct Def {
    u32 channel, type, association;
};
// Unlike the mapping, this payload opens with its count. Entries are written in the order given,
// repeats included, which the test of repeated definitions relies on.
Bytes Definitions(std::initializer_list<Def> entries) {
    Bytes p;
    PutU16(p, u32(entries.size()));
    for (const Def& d : entries) {
        PutU16(p, d.channel);
        PutU16(p, d.type);
        PutU16(p, d.association);
    }
    return Box("cdef", p);
}

struct ChannelCase {
    const char* name;
    Bytes children;
    // Handed to the channel build as an argument of its own; the rows keep it equal to the count
    // in their image header.
    u32 components;
    i32 result;
    // Channels expected in the table afterwards, 0 for each refused row.
    u32 count;
};

// Code -59 means a palette or a mapping without the other, -60 a missing component, -61 a missing
// column or unknown type, -62 a colour channel that bypasses the palette, -63 a definition of a
// channel that does not exist. A direct mapping passes for channel 3 in the alpha row because its
// definition gives it type 1.
TEST(J2kBoxChannels, PaletteMappingAndDefinitionsMustFitTogether) {
    const Bytes rgb = EnumColour(16);
    const Bytes index = Palette(4, {7, 7, 7});
    const Bytes threeColumns = Mapping({{0, 1, 0}, {0, 1, 1}, {0, 1, 2}});
    const ChannelCase cases[] = {
        {"plain components", Cat({ImageHeader(3), rgb}), 3, 0, 3},
        {"palette expands the index", Cat({ImageHeader(1), rgb, index, threeColumns}), 1, 0, 3},
        {"palette with a direct alpha",
         Cat({ImageHeader(2), rgb, index, Mapping({{0, 1, 0}, {0, 1, 1}, {0, 1, 2}, {1, 0, 0}}),
              Definitions({{3, 1, 0}})}),
         2, 0, 4},
        {"mapping without a palette", Cat({ImageHeader(3), rgb, threeColumns}), 3, -59, 0},
        {"palette without a mapping", Cat({ImageHeader(1), rgb, index}), 1, -59, 0},
        {"mapping names a missing component",
         Cat({ImageHeader(1), rgb, index, Mapping({{0, 1, 0}, {1, 1, 1}, {0, 1, 2}})}), 1, -60, 0},
        {"mapping names a missing column",
         Cat({ImageHeader(1), rgb, index, Mapping({{0, 1, 0}, {0, 1, 3}, {0, 1, 2}})}), 1, -61, 0},
        {"mapping of an unknown type",
         Cat({ImageHeader(1), rgb, index, Mapping({{0, 1, 0}, {0, 2, 1}, {0, 1, 2}})}), 1, -61, 0},
        {"colour mapped directly",
         Cat({ImageHeader(1), rgb, index, Mapping({{0, 0, 0}, {0, 1, 1}, {0, 1, 2}})}), 1, -62, 0},
        {"definition of a missing channel",
         Cat({ImageHeader(3), rgb, Definitions({{0, 0, 1}, {3, 1, 0}})}), 3, -63, 0},
        {"definition beyond the components",
         Cat({ImageHeader(1), EnumColour(17), Definitions({{1, 0, 1}})}), 1, -63, 0},
    };
    for (const ChannelCase& c : cases) {
        ParsedFile file(File(c.children));
        // The header read accepts even the sets that contradict each other; they are refused only
        // when the channels are built.
        ASSERT_EQ(file.Read(), 0) << c.name;
        EXPECT_EQ(J2kBoxBuildChannels(&file.tables, file.input.io(), c.components), c.result)
            << c.name;
        EXPECT_EQ(file.tables.channels.count, c.count) << c.name;
    }
}

TEST(J2kBoxChannels, TableHoldsSourcesTypesAndAssociations) {
    // The mapping takes the columns in reverse and the definitions come out of channel order, so
    // neither table can pass by being copied straight through.
    ParsedFile file(File(Cat({ImageHeader(2), EnumColour(16), Palette(2, {0x87, 11, 31}),
                              Mapping({{1, 1, 2}, {1, 1, 1}, {1, 1, 0}, {0, 0, 0}}),
                              Definitions({{3, 2, 0}, {3, 1, 0}, {0, 0, 3}, {2, 0, 1}})})));
    ASSERT_EQ(file.Read(), 0);
    ASSERT_EQ(J2kBoxBuildChannels(&file.tables, file.input.io(), 2), 0);
    ASSERT_EQ(file.tables.channels.count, 4u);
    const J2kChannel* ch = file.tables.channels.entries;
    EXPECT_EQ(ch[0].source, kJ2kChannelFromPalette);
    EXPECT_EQ(ch[0].index, 2u);
    EXPECT_EQ(ch[0].component, 1u);
    EXPECT_EQ(ch[0].association, 3u);
    EXPECT_EQ(ch[2].association, 1u);
    EXPECT_EQ(ch[3].source, 0u);
    // For the direct channel the index is 3, its own channel number, although its mapping entry
    // has column 0.
    EXPECT_EQ(ch[3].index, 3u);
    EXPECT_EQ(ch[3].type, 2u); // the repeated definition of channel 3 is dropped
    // The colour code goes up by one when the file has a palette.
    EXPECT_EQ(J2kBoxColourCode(&file.tables), kJ2kColourSrgb + 1);

    // Depths 8 (signed), 12 and 32: 1, 2 and 4 bytes a value, entry by entry.
    const J2kPalette* palette = file.tables.palette;
    ASSERT_EQ(palette->entries, 2u);
    EXPECT_EQ(palette->column[0].depth, 8u);
    EXPECT_EQ(palette->column[0].isSigned, 1u);
    EXPECT_EQ(palette->column[1].depth, 12u);
    EXPECT_EQ(palette->column[2].depth, 32u);
    // Row 1 starts at 0x10, so the three columns read 0x10, then 0x1112, then 0x13141516, high
    // byte first.
    EXPECT_EQ(palette->column[0].values[1], 0x10u);
    EXPECT_EQ(palette->column[1].values[1], 0x1112u);
    EXPECT_EQ(palette->column[2].values[1], 0x13141516u);

    // A second palette, mapping and definition box is skipped.
    ParsedFile twice(File(Cat({ImageHeader(1), EnumColour(17), Palette(1, {7}), Palette(3, {7, 7}),
                               Mapping({{0, 1, 0}}), Mapping({{0, 0, 0}}), Definitions({}),
                               Definitions({{5, 0, 0}})})));
    ASSERT_EQ(twice.Read(), 0);
    EXPECT_EQ(twice.tables.palette->columns, 1u);
    // This would fail with -63 if the second definition box counted, since it names channel 5 of a
    // single one.
    ASSERT_EQ(J2kBoxBuildChannels(&twice.tables, twice.input.io(), 1), 0);
    // The second mapping box is direct, so a palette source shows that the first one was kept.
    EXPECT_EQ(twice.tables.channels.entries[0].source, kJ2kChannelFromPalette);
}

} // namespace
} // namespace boxtest
