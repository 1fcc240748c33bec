// The handle's working memory holds the tier-1 storage of the largest code-block the main
// header allows; a tile-part header that asks for larger code-blocks still decodes them.
#include <gtest/gtest.h>

#include "tests/j2k/decode/decode_both.h"
#include "tests/j2k/support/peer_encode.h"

namespace working_memory_test {

namespace {

size_t FindMarker(const tBytes& bytes, uint8_t code, size_t from = 0) {
    for (size_t i = from; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == code) return i;
    return bytes.size();
}

size_t SegmentEnd(const tBytes& bytes, size_t at) {
    return at + 2 + (size_t(bytes[at + 2]) << 8 | bytes[at + 3]);
}

// `stream` (one tile-part) with its main COD moved into the tile-part header, and in its
// place a COD that differs only in the code-block size exponents (`xcb`, `ycb`).
tBytes CodMovedIntoTilePart(const tBytes& stream, uint8_t xcb, uint8_t ycb) {
    const size_t cod = FindMarker(stream, 0x52), sot = FindMarker(stream, 0x90);
    if (cod >= sot || sot == stream.size()) return {};
    const tBytes original(stream.begin() + long(cod), stream.begin() + long(SegmentEnd(stream, cod)));
    tBytes main = original;
    main[10] = xcb; // behind FF52, Lcod, Scod, SGcod (4 bytes) and the level count
    main[11] = ycb;
    tBytes out(stream.begin(), stream.begin() + long(cod));
    out.insert(out.end(), main.begin(), main.end());
    out.insert(out.end(), stream.begin() + long(SegmentEnd(stream, cod)),
               stream.begin() + long(SegmentEnd(stream, sot)));
    // Psot grows by the COD's length (0: the tile-part runs to the end anyway).
    const size_t psot = out.size() - 12 + 6;
    uint32_t length = uint32_t(out[psot]) << 24 | uint32_t(out[psot + 1]) << 16 |
                      uint32_t(out[psot + 2]) << 8 | out[psot + 3];
    if (length != 0) length += uint32_t(original.size());
    for (int i = 0; i < 4; ++i)
        out[psot + size_t(i)] = uint8_t(length >> (24 - 8 * i));
    out.insert(out.end(), original.begin(), original.end());
    out.insert(out.end(), stream.begin() + long(SegmentEnd(stream, sot)), stream.end());
    return out;
}

TEST(WorkingMemory, CodeBlocksLargerThanTheMainHeaderAllowsDecodeFromATilePartCod) {
    // 64 x 64 code-blocks over 128 x 128 with one level: the first level's bands are
    // 64 x 64, while the main header then announces 4 x 4 blocks.
    for (bool reversible : {true, false}) {
        SCOPED_TRACE(reversible ? "5/3" : "9/7");
        opj_cparameters_t p;
        opj_set_default_encoder_parameters(&p);
        p.numresolution = 2;
        p.irreversible = reversible ? 0 : 1;
        p.tcp_numlayers = 1;
        p.tcp_rates[0] = 0;
        p.cp_disto_alloc = 1;
        const tBytes stream = PeerEncode(TestSamples(128, 128, 3), 128, 128, p);
        ASSERT_FALSE(stream.empty());
        const tBytes moved = CodMovedIntoTilePart(stream, 0, 0);
        ASSERT_FALSE(moved.empty());
        const tDecoded expected = OursDecode(stream), actual = OursDecode(moved);
        ASSERT_EQ(expected.result, 0);
        ASSERT_EQ(actual.result, 0);
        ASSERT_EQ(actual.channels.size(), expected.channels.size());
        for (size_t c = 0; c < actual.channels.size(); ++c)
            EXPECT_EQ(actual.channels[c].samples, expected.channels[c].samples) << c;
        if (reversible) {
            const tDecoded peer = PeerDecode(moved);
            ASSERT_EQ(peer.result, 0);
            EXPECT_EQ(peer.channels[0].samples, actual.channels[0].samples);
        }
    }
}

} // namespace

} // namespace working_memory_test
