// The palette: start entries, entries by index, banks, nearest index and grey conversion.
#include "graphics/colors/palette_indices.h"
#include "tests/graphics/server_fixture.h"

#include <array>

namespace {

using PaletteTest = GraphicsServerTest;

// Snapshot of the grey behind all 256 indices, so one comparison of two arrays shows whether a
// call touched the palette anywhere. The cast to u8 loses nothing, as i stays below 256.
std::array<u8, 256> Greys(tGraphicsServer& server) {
    std::array<u8, 256> greys{};
    for (u32 i = 0; i < 256; ++i) greys[i] = server.GreyOfIndex(u8(i));
    return greys;
}

TEST_F(PaletteTest, StartPalette) {
    for (u32 i = 0; i < 256; ++i) {
        u8 want = 0;
        if (i == 7) want = 11;
        if (i == 8) want = 4;
        if (i == 15) want = 15;
        // The ramp holds each grey once, from index 16 (grey 0) to 31 (grey 15). Greys 0, 4, 11
        // and 15 therefore also have a lower index, which matters to the nearest-index test.
        if (i >= 16 && i <= 31) want = u8(i - 16);
        EXPECT_EQ(server.GreyOfIndex(u8(i)), want) << "index " << i;
    }
}

TEST_F(PaletteTest, EntriesReadBackAsGreyTimesSixteen) {
    u8 r = 1, g = 1, b = 1;
    EXPECT_EQ(server.GetPaletteEntry(7, &r, &g, &b), 0u);
    EXPECT_EQ(r, 176);
    EXPECT_EQ(g, 176);
    EXPECT_EQ(b, 176);

    // Only red counts: 0x9F >> 4 is grey 9.
    EXPECT_EQ(server.SetPaletteEntry(7, 0x9F, 0xFF, 0xFF), 0u);
    EXPECT_EQ(server.GetPaletteEntry(7, &r, &g, &b), 0u);
    // Storing drops the low four bits: 0x9F is 159, but it reads back as 9 x 16 = 144.
    EXPECT_EQ(r, 144);
    EXPECT_EQ(b, 144);
    EXPECT_EQ(server.GreyOfIndex(7), 9);

    // The sonar's entries take any grey.
    EXPECT_EQ(server.SetPaletteEntry(252, 0xF0, 0, 0), 0u);
    EXPECT_EQ(server.GreyOfIndex(252), 15);
}

TEST_F(PaletteTest, IndexOutsideThePaletteChangesNothing) {
    const auto before = Greys(server);
    // Cut to a byte, these would be 0, 7 and 255, whose start greys are 0, 11 and 0. A wrapped
    // write of 0xF0 would store grey 15 and show up in the snapshot.
    for (u32 index : {256u, 263u, 0x107u, 0xFFFFFFFFu}) {
        EXPECT_NE(server.SetPaletteEntry(index, 0xF0, 0, 0), 0u) << index;
        EXPECT_EQ(Greys(server), before) << index;
        u8 r = 9, g = 9, b = 9;
        EXPECT_NE(server.GetPaletteEntry(index, &r, &g, &b), 0u) << index;
        // The three bytes are added as ints, so the sum is 0 only if the failed read cleared every
        // 9.
        EXPECT_EQ(r + g + b, 0) << index;
    }
}

TEST_F(PaletteTest, OnlyBankZero) {
    EXPECT_EQ(server.SetPaletteBank(0), 0u);
    EXPECT_EQ(server.SetPaletteBank(1), 1u);
    EXPECT_EQ(server.SetPaletteBank(-1), 1u);
    EXPECT_EQ(server.GreyOfIndex(15), 15);

    // The argument is read as well as written: what it held before the call decides the answer. 0
    // and -7 give 0, while 1 and 5 give 2.
    struct Case {
        i32 given;
        i32 want;
    } cases[] = {{0, 0}, {-7, 0}, {1, 2}, {5, 2}};
    for (const Case& c : cases) {
        i32 value = c.given;
        EXPECT_EQ(server.GetPaletteBank(&value), 0);
        EXPECT_EQ(value, c.want) << c.given;
    }
}

TEST_F(PaletteTest, NearestPaletteIndex) {
    struct Case {
        u32 rgb;
        u8 index;
    } cases[] = {
        {0xFFFFFF, 15},  // grey 15 x 16 = 240 is nearest; 15 is its first index
        {0x000000, 0},   // exact: the first black index
        {0xB0B0B0, 7},   // grey 11, before the ramp's 27
        {0x404040, 8},   // grey 4, before the ramp's 20
        {0x808080, 24},  // grey 8 only on the ramp
        {0x7F7F7F, 24},  // 127 is nearer 128 than 112
        {0x770000, 18},  // one channel: grey 2 (32) lies nearest to (119, 0, 0)
        {0x90A0B0, 26},  // grey 10: (144-160)^2 + 0 + (176-160)^2 is the least
    };
    // Distance is the sum of squared channel differences from grey x 16. For 0x770000, grey 2
    // gives 87^2 + 32^2 + 32^2 = 9617, just under the 9649 of grey 3.
    for (const Case& c : cases) EXPECT_EQ(server.NearestPaletteIndex(c.rgb), c.index) << std::hex << c.rgb;

    // Indices 252..255 never win, whatever they hold.
    server.SetPaletteEntry(255, 0x80, 0, 0);
    server.SetPaletteEntry(253, 0x80, 0, 0);
    EXPECT_EQ(server.NearestPaletteIndex(0x808080), 24);
    // Index 200 now holds grey 8 like 24, and the lower index wins the tie. Clearing 24 below
    // leaves 200 as an exact match, so the order of these writes matters.
    server.SetPaletteEntry(200, 0x80, 0, 0);
    EXPECT_EQ(server.NearestPaletteIndex(0x808080), 24) << "first of equals";
    server.SetPaletteEntry(24, 0, 0, 0);
    EXPECT_EQ(server.NearestPaletteIndex(0x808080), 200);
}

TEST_F(PaletteTest, MapRgbTable) {
    u32 rgb[256];
    // The factor copies i into all three channels: 127 becomes 0x7F7F7F.
    for (u32 i = 0; i < 256; ++i) rgb[i] = i * 0x010101u;
    u8 indices[256];
    server.MapRgbTable(rgb, indices);
    for (u32 i = 0; i < 256; ++i) EXPECT_EQ(indices[i], server.NearestPaletteIndex(rgb[i])) << i;
    EXPECT_EQ(indices[0], 0);
    EXPECT_EQ(indices[255], 15);
}

// The cases fit (r + g + b) / 48 rounded down: a sum of 46 gives 0, 48 gives 1, 255 gives 5 and
// the largest, 765, gives 15.
TEST(RgbToGrey, SixteenStepsAtMostFifteen) {
    struct Case {
        u8 r, g, b, grey;
    } cases[] = {
        {0, 0, 0, 0},       {15, 15, 16, 0},    {16, 16, 16, 1},     {128, 128, 128, 8},
        {255, 0, 0, 5},     {254, 254, 254, 15}, {255, 255, 254, 15}, {255, 255, 255, 15},
    };
    for (const Case& c : cases) EXPECT_EQ(RgbToGrey(c.r, c.g, c.b), c.grey) << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

} // namespace
