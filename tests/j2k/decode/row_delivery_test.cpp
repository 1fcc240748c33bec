/*
 * Feeds hand-made sample rows to the row delivery code and checks the bytes, positions and
 * channels that reach a sink. The delivery tests build the sink from a fixture whose callback
 * copies what it is given into a list, and they compare that list once the calls return. Depth,
 * byte order, cutting to a region and palette lookup are covered this way. The last test needs no
 * sink: it calls the function that works out channel places directly.
 */
#include "j2k/decode/row_delivery.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Delivered {
    i32 channel, row, column;
    std::vector<u8> bytes;
};

struct Capture {
    std::vector<Delivered> rows;
    // The callback receives a sample count but no sample size, so a test sets this before
    // delivering when it wants the whole of a row deeper than 8 bits.
    u32 bytesPerSample = 1;
};

void Collect(const void* samples, i32 channel, i32 row, i32 column, i32 count, void* context) {
    auto* capture = static_cast<Capture*>(context);
    const u8* p = static_cast<const u8*>(samples);
    capture->rows.push_back(
        {channel, row, column, std::vector<u8>(p, p + count * capture->bytesPerSample)});
}

// The sink points into this fixture, so the fixture must outlive it and `packed` must not be
// resized meanwhile. The buffer has room for 64 samples of four bytes.
struct SinkFixture {
    Capture capture;
    std::vector<u8> packed = std::vector<u8>(4 * 64);
    J2kRowSink Sink(const J2kChannel* channels, u32 count, const J2kPalette* palette = nullptr,
                    bool big = false) {
        return J2kRowSink{Collect,       &capture, channels, count, palette, static_cast<u8>(big),
                          packed.data(), nullptr};
    }
};

// First and end column, then first and end row, with the ends exclusive.
constexpr J2kRowRegion kWhole{0, 1000, 0, 1000};

// A depth of 17 bits takes four bytes, not three: 0x12345 gives 45 23 01 00 with the low byte
// first. Negative samples keep their two's complement form, so -2 in 16 bits is 0xFFFE and gives
// FF FE with the high byte first.
TEST(RowDelivery, PacksByPrecisionInTheChosenByteOrder) {
    struct Case {
        u32 bits;
        bool big;
        i32 sample;
        std::vector<u8> expected;
    } cases[] = {
        {8, false, 200, {200}},
        {1, false, 1, {1}},
        {12, false, 0x0ABC, {0xBC, 0x0A}},
        {12, true, 0x0ABC, {0x0A, 0xBC}},
        {16, true, -2, {0xFF, 0xFE}},
        {17, false, 0x12345, {0x45, 0x23, 0x01, 0x00}},
        {32, true, -1, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SinkFixture f;
        J2kChannel channel{0, 0, 0, 0, 1};
        f.capture.bytesPerSample = J2kDeliveredBytes(c.bits);
        J2kDeliverRow(f.Sink(&channel, 1, nullptr, c.big), 0, c.bits, &c.sample, 0, 0, 1, kWhole);
        ASSERT_EQ(f.capture.rows.size(), 1u) << c.bits;
        EXPECT_EQ(f.capture.rows[0].bytes, c.expected) << c.bits << " big " << c.big;
    }
}

TEST(RowDelivery, NothingAbove32Bits) {
    SinkFixture f;
    J2kChannel channel{0, 0, 0, 0, 1};
    i32 sample = 1;
    J2kDeliverRow(f.Sink(&channel, 1), 0, 33, &sample, 0, 0, 1, kWhole);
    EXPECT_TRUE(f.capture.rows.empty());
}

TEST(RowDelivery, CutsToTheRegionAndCountsFromItsOrigin) {
    std::vector<i32> row(30);
    for (u32 i = 0; i < row.size(); ++i)
        row[i] = static_cast<i32>(i);
    J2kChannel channel{0, 0, 0, 0, 1};
    const J2kRowRegion region{10, 20, 3, 5};
    SinkFixture f;
    // A row starting left of the region, one inside it, rows above and below it.
    J2kDeliverRow(f.Sink(&channel, 1), 0, 8, row.data(), 5, 3, 10, region);  // columns 5..14
    J2kDeliverRow(f.Sink(&channel, 1), 0, 8, row.data(), 15, 4, 10, region); // columns 15..24
    J2kDeliverRow(f.Sink(&channel, 1), 0, 8, row.data(), 0, 2, 30, region);
    // Row 5 is the region's exclusive end, so it is dropped just as row 2 is.
    J2kDeliverRow(f.Sink(&channel, 1), 0, 8, row.data(), 0, 5, 30, region);
    J2kDeliverRow(f.Sink(&channel, 1), 0, 8, row.data(), 20, 4, 5, region); // right of it
    ASSERT_EQ(f.capture.rows.size(), 2u);
    EXPECT_EQ(f.capture.rows[0].row, 0);
    EXPECT_EQ(f.capture.rows[0].column, 0);
    // Columns 5..14 meet the region at 10..14, which are samples 5..9 of the row. They are
    // reported at column 10 - 10 = 0 and row 3 - 3 = 0.
    EXPECT_EQ(f.capture.rows[0].bytes, (std::vector<u8>{5, 6, 7, 8, 9}));
    EXPECT_EQ(f.capture.rows[1].row, 1);
    EXPECT_EQ(f.capture.rows[1].column, 5);
    // Columns 15..24 stop before 20, which leaves samples 0..4 at column 15 - 10 = 5.
    EXPECT_EQ(f.capture.rows[1].bytes, (std::vector<u8>{0, 1, 2, 3, 4}));
}

TEST(RowDelivery, PaletteColumnsAtTheirOwnDepthAndSignWithIndicesClamped) {
    u32 red[3] = {10, 20, 30};
    u32 wide[3] = {0x100, 0x7FF, 0xFFF}; // 12-bit signed: 256, 2047, -1
    J2kPaletteColumn columns[2] = {{8, 0, red}, {12, 1, wide}};
    J2kPalette palette{3, 2, columns};
    J2kChannel channels[2] = {{kJ2kChannelFromPalette, 0, 0, 0, 1},
                              {kJ2kChannelFromPalette, 1, 0, 0, 2}};
    // The table has three entries, so indices 3 and 200 both take the last one: 30 in the first
    // column, -1 in the second.
    i32 indices[5] = {0, 1, 2, 3, 200};
    SinkFixture f;
    // The 2 is the depth of the indices; the output depths, 8 and 12 bits, come from the palette
    // columns.
    J2kDeliverRow(f.Sink(channels, 2, &palette), 0, 2, indices, 0, 0, 5, kWhole);
    ASSERT_EQ(f.capture.rows.size(), 2u);
    EXPECT_EQ(f.capture.rows[0].channel, 0);
    EXPECT_EQ(f.capture.rows[0].bytes, (std::vector<u8>{10, 20, 30, 30, 30}));
    EXPECT_EQ(f.capture.rows[1].channel, 1);
    // The capture still counts one byte per sample, so its copy of this 12-bit row holds 5 of the
    // 10 bytes. The row is read from the packing buffer instead, where it is still in place
    // because it was delivered last.
    std::vector<u8> second(f.packed.begin(), f.packed.begin() + 10);
    const i16 expected[5] = {256, 2047, -1, -1, -1};
    for (int i = 0; i < 5; ++i) {
        i16 v = static_cast<i16>(second[2 * i] | second[2 * i + 1] << 8);
        EXPECT_EQ(v, expected[i]) << i;
    }
}

// A definition lists channel, type and associated colour, with colours counted from 1; the result
// gives each channel's place. With opacity first, channel 1 swaps into place 0, channel 2 into 1
// and channel 3 into 2, which pushes channel 0 along to place 3: {3, 0, 1, 2}.
TEST(RowDelivery, ChannelDefinitionsSwapEachAssociatedChannelIntoItsColourPlace) {
    struct Case {
        std::vector<J2kChannelDefinition> definitions;
        u32 count;
        std::vector<u32> places;
    } cases[] = {
        {{}, 3, {0, 1, 2}},
        {{{0, 0, 1}, {1, 0, 2}, {2, 0, 3}}, 3, {0, 1, 2}},
        {{{0, 0, 3}, {1, 0, 2}, {2, 0, 1}}, 3, {2, 1, 0}},               // stored B, G, R
        {{{0, 1, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}}, 4, {3, 0, 1, 2}}, // opacity first
        {{{3, 0, 1}, {2, 0, 2}, {1, 0, 3}, {0, 1, 0}}, 4, {3, 2, 1, 0}}, // listed backwards
        {{{0, 0, 9}, {1, 0, 65535}, {7, 0, 1}}, 2, {0, 1}},              // out of range: ignored
    };
    for (const Case& c : cases) {
        std::vector<u32> places(c.count), scratch(c.count);
        J2kChannelPlaces(c.definitions.data(), u32(c.definitions.size()), c.count, places.data(),
                         scratch.data());
        EXPECT_EQ(places, c.places) << c.definitions.size() << " definitions over " << c.count;
    }
}

} // namespace
