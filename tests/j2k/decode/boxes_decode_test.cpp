// Palettes, channel definitions and rewraps decoded against libopenjp2 and the raw stream.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/j2k/decode/decode_both.h"
#include "tests/j2k/decode/expect_same.h"
#include "tests/j2k/support/box_writer.h"
#include "tests/j2k/support/corpus.h"

namespace {

// Puts a raw code-stream into a file of the given brand. The image header box is made from the
// code-stream itself, so callers pass only the boxes that follow it.
tBytes Wrap(const tBytes& codestream, std::vector<tBytes> headerBoxes,
            const std::string& brand = "jp2 ") {
    tJp2Parts parts;
    parts.brand = brand;
    parts.compatible = {brand};
    parts.headerBoxes = std::move(headerBoxes);
    return Jp2File(codestream, parts, IhdrForCodestream(codestream));
}

TEST(BoxesDecode, PaletteColumnsAtTheirOwnDepthsWithIndicesPastTheEntriesClamped) {
    // An 8-bit grey index image over a palette of 200 entries: indices 200-255 take the last.
    const tBytes codestream = CorpusStream("levels_1.j2k");
    ASSERT_FALSE(codestream.empty());
    std::vector<std::vector<uint32_t>> entries;
    // Each column stays within its own depth: 55 to 255, 0 to 31, and 12 bits. The third reaches
    // the sign bit from entry 56 on, where 56 * 37 = 2072 reads as 2072 - 4096 = -2024.
    for (uint32_t i = 0; i < 200; ++i)
        entries.push_back({255 - i, i % 32, (i * 37) & 0xFFF});
    const tBytes depths = {7, 4, 0x80 | 11}; // 8 bits, 5 bits, 12 bits signed
    for (bool withCdef : {false, true}) {
        std::vector<tBytes> boxes = {ColrEnumBox(16), PclrBox(entries, depths),
                                     CmapBox({{0, 1, 0}, {0, 1, 1}, {0, 1, 2}})};
        if (withCdef)
            boxes.push_back(CdefBox({{0, 0, 3}, {1, 0, 2}, {2, 0, 1}})); // stored as B, G, R
        const tBytes file = Wrap(codestream, boxes);
        SCOPED_TRACE(withCdef ? "with cdef" : "without cdef");
        tDecoded ours = OursDecode(file);
        ASSERT_EQ(ours.channels.size(), 3u);
        // The channel definition gives column 2 the first colour, so the 12-bit column arrives as
        // channel 0 with it and as channel 2 without.
        tChannel& wide = ours.channels[withCdef ? 0 : 2];
        EXPECT_EQ(wide.precision, 12u);
        EXPECT_TRUE(wide.isSigned);
        // Signed columns arrive sign-extended; libopenjp2 hands out the stored bits as they are.
        EXPECT_LT(*std::min_element(wide.samples.begin(), wide.samples.end()), 0);
        // Masking brings back the stored bits, -2024 becoming 2072 again. It must come after the
        // sign check above, and it changes the decode in place for the comparison below.
        for (int32_t& v : wide.samples)
            v &= 0xFFF;
        ExpectSameDecode(ours, PeerDecode(file));
    }
}

TEST(BoxesDecode, ChannelDefinitionOrdersDeliverRedGreenBlueAsChannelsZeroToTwo) {
    // Only the code-stream is kept, so the file's own header boxes cannot affect the orders tested
    // here.
    const tBytes codestream = TopLevelPayload(CorpusStream("rgba8.jp2"), "jp2c");
    ASSERT_FALSE(codestream.empty());
    // An entry is channel, type and association: type 0 is colour, type 1 opacity, and
    // associations 1 to 3 are red, green and blue. In the second order channel 1 is red, channel 2
    // green and channel 0 blue.
    const std::vector<std::vector<tCdefEntry>> orders = {
        {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {3, 1, 0}},
        {{0, 0, 3}, {1, 0, 1}, {2, 0, 2}, {3, 1, 0}},
        {{0, 1, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}}, // opacity first
        {{3, 0, 1}, {2, 0, 2}, {1, 0, 3}, {0, 1, 0}},
    };
    for (size_t i = 0; i < orders.size(); ++i) {
        SCOPED_TRACE(i);
        const tBytes file = Wrap(codestream, {ColrEnumBox(16), CdefBox(orders[i])});
        ExpectSameDecode(OursDecode(file), PeerDecode(file));
    }
}

TEST(BoxesDecode, JP2AndJPXRewrapsEqualTheRawStream) {
    for (const char* name : {"tiles.j2k", "irreversible.j2k", "raw_sub_2x2.j2k", "pgm12.j2k"}) {
        SCOPED_TRACE(name);
        const tBytes codestream = CorpusStream(name);
        ASSERT_FALSE(codestream.empty());
        tDecoded raw = OursDecode(codestream);
        ASSERT_EQ(raw.result, 0);
        for (const char* brand : {"jp2 ", "jpx "}) {
            // Enumerated colour space 16 is sRGB, which needs three channels; streams with fewer
            // are labelled 17, greyscale.
            tDecoded wrapped = OursDecode(
                Wrap(codestream, {ColrEnumBox(raw.channels.size() >= 3 ? 16 : 17)}, brand));
            ASSERT_EQ(wrapped.result, 0) << brand;
            ASSERT_EQ(wrapped.channels.size(), raw.channels.size());
            for (size_t c = 0; c < raw.channels.size(); ++c)
                EXPECT_EQ(wrapped.channels[c].samples, raw.channels[c].samples)
                    << brand << " " << c;
        }
    }
}

} // namespace

namespace {

// Places of the SOP markers (FF 91 00 04) of a code-stream.
std::vector<size_t> SopPlaces(const tBytes& bytes) {
    std::vector<size_t> places;
    // Adding to i rather than subtracting from the size keeps inputs shorter than four bytes from
    // wrapping around. Coded packet data has no FF followed by a byte above 8F, so the search does
    // not match inside a packet.
    for (size_t i = 0; i + 3 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0x91 && bytes[i + 2] == 0 && bytes[i + 3] == 4)
            places.push_back(i);
    return places;
}

TEST(BoxesDecode, AStreamCutAtTheFirstPacketOfALayerEqualsLibopenjp2DecodingTheLayersBefore) {
    // LRCP with SOP markers: the packets of each layer follow those of the layer before.
    const tBytes bytes = CorpusStream("sop_eph.j2k");
    ASSERT_FALSE(bytes.empty());
    const uint32_t layers = PeerReadHeader(bytes).layers;
    const std::vector<size_t> sops = SopPlaces(bytes);
    ASSERT_GE(layers, 2u);
    // Each layer must have the same number of packets, or the index computed below would not fall
    // on a layer boundary.
    ASSERT_EQ(sops.size() % layers, 0u);
    const size_t perLayer = sops.size() / layers;
    // With 12 markers and 3 layers, n = 1 cuts at index 4, the first packet of the second layer. n
    // stops short of the layer count, since that index would lie past the last marker.
    for (uint32_t n = 1; n < layers; ++n) {
        SCOPED_TRACE(n);
        tBytes cut(bytes.begin(), bytes.begin() + long(sops[perLayer * n]));
        // The cut removed the end-of-code-stream marker, so a new one closes the shortened stream.
        cut.insert(cut.end(), {0xFF, 0xD9});
        tDecoded ours = OursDecode(cut), peer = PeerDecode(bytes, 0, n);
        ExpectSameDecode(ours, peer);
    }
}

} // namespace
