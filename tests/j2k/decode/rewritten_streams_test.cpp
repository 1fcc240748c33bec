// Rewritten streams through a whole decode: packet headers moved into PPM and PPT
// segments, EPH markers left out while COD announces them, a broken second tile-part
// header, tile-parts beyond the count their TNsot gives, and a code-block header
// announcing more codeword segments than its table holds.
#include <gtest/gtest.h>

#include "tests/j2k/decode/decode_both.h"
#include "tests/j2k/decode/expect_same.h"
#include "tests/j2k/packets/packet_writer.h"
#include "tests/j2k/support/packet_rewrite.h"
#include "tests/j2k/support/peer_encode.h"
#include "tests/j2k/tier1/single_block_stream.h"

namespace rewritten_streams_test {

namespace {

struct tSource {
    const char* name;
    tBytes bytes;
    // libopenjp2 fails on PPM rewrites of a stream whose POC tile has many tile-parts.
    bool pocOverTileParts = false;
};

std::vector<tSource> Sources() {
    return {{"sop_eph.j2k", CorpusStream("sop_eph.j2k")}, {"tiled", TiledSopEphStream(), true}};
}

TEST(RewrittenStreams, HeadersMovedIntoPpmAndPptDecodeAsTheOriginal) {
    struct Case {
        const char* name;
        tHeaderPlace place;
        size_t segmentPayload;
        std::vector<size_t> parts; // regrouped (one tile only)
    };
    const Case cases[] = {
        {"in the stream, rewritten", tHeaderPlace::InStream, 65000, {}},
        {"ppm", tHeaderPlace::Ppm, 65000, {}},
        {"ppm, 50-byte segments", tHeaderPlace::Ppm, 50, {}},
        {"ppt", tHeaderPlace::Ppt, 65000, {}},
        {"ppt, 7-byte segments", tHeaderPlace::Ppt, 7, {}},
        {"ppm over three tile-parts", tHeaderPlace::Ppm, 40, {5, 4, 9}},
        {"ppt over three tile-parts", tHeaderPlace::Ppt, 40, {5, 4, 9}},
    };
    for (const tSource& source : Sources()) {
        ASSERT_FALSE(source.bytes.empty()) << source.name;
        const tSplitStream split = SplitSopEphStream(source.bytes);
        ASSERT_TRUE(split.ok) << source.name;
        const tDecoded original = OursDecode(source.bytes);
        ExpectSameDecode(original, PeerDecode(source.bytes));
        for (const Case& c : cases) {
            if (!c.parts.empty() && split.tileParts.size() != 1) continue;
            SCOPED_TRACE(std::string(source.name) + ": " + c.name);
            tRewrite rewrite;
            rewrite.place = c.place;
            rewrite.segmentPayload = c.segmentPayload;
            rewrite.packetsPerPart = c.parts;
            const tBytes rewritten = WriteSplitStream(split, rewrite);
            ExpectSameDecode(OursDecode(rewritten), original);
            const tDecoded peer = PeerDecode(rewritten);
            if (source.pocOverTileParts && c.place == tHeaderPlace::Ppm)
                std::printf("libopenjp2 on %s, %s: result %d\n", source.name, c.name, peer.result);
            else
                ExpectSameDecode(peer, original);
        }
    }
}

TEST(RewrittenStreams, MissingEphMarkersDecodeAsIfTheyWereThere) {
    // COD still announces EPH; the headers end without it, in the stream or in PPT.
    for (const tSource& source : Sources()) {
        const tSplitStream split = SplitSopEphStream(source.bytes);
        ASSERT_TRUE(split.ok) << source.name;
        const tDecoded original = OursDecode(source.bytes);
        for (tHeaderPlace place : {tHeaderPlace::InStream, tHeaderPlace::Ppt}) {
            SCOPED_TRACE(std::string(source.name) +
                         (place == tHeaderPlace::Ppt ? " ppt" : " in the stream"));
            tRewrite rewrite;
            rewrite.place = place;
            rewrite.eph = false;
            const tBytes rewritten = WriteSplitStream(split, rewrite);
            ExpectSameDecode(OursDecode(rewritten), original);
            const tDecoded peer = PeerDecode(rewritten);
            std::printf("libopenjp2 without EPH (%s, %s): result %d%s\n", source.name,
                        place == tHeaderPlace::Ppt ? "ppt" : "in the stream", peer.result,
                        peer.result == 0 && peer.channels.size() == original.channels.size() &&
                                peer.channels[0].samples == original.channels[0].samples
                            ? ", the original's samples"
                            : "");
        }
    }
}

TEST(RewrittenStreams, ABrokenSecondTilePartHeaderLeavesTheFirstPartDecoded) {
    // sop_eph.j2k is LRCP with two layers: its first 9 packets are layer 0. Regrouped into
    // a tile-part per layer, a broken second header leaves what libopenjp2 decodes of
    // layer 0 alone.
    const tBytes bytes = CorpusStream("sop_eph.j2k");
    const tSplitStream split = SplitSopEphStream(bytes);
    ASSERT_TRUE(split.ok);
    ASSERT_EQ(split.tileParts.size(), 1u);
    ASSERT_EQ(split.tileParts[0].packets.size(), 18u);
    tRewrite byLayer;
    byLayer.packetsPerPart = {9, 9};
    tSplitStream twoParts = split;
    twoParts.tileParts = Regroup(split, byLayer);
    const tDecoded firstLayer = PeerDecode(bytes, 0, 1);
    ASSERT_EQ(firstLayer.result, 0);
    const tBytes whole = WriteSplitStream(twoParts, {});
    ExpectSameDecode(OursDecode(whole), PeerDecode(bytes));

    size_t secondSot = 0;
    for (size_t i = 2, seen = 0; i + 1 < whole.size(); ++i)
        if (whole[i] == 0xFF && whole[i + 1] == 0x90 && ++seen == 2) {
            secondSot = i;
            break;
        }
    ASSERT_GT(secondSot, 0u);
    std::vector<std::pair<std::string, tBytes>> broken;
    for (uint32_t psot : {1u, 5u, 13u}) {
        tBytes b = whole;
        for (int i = 0; i < 4; ++i)
            b[secondSot + 6 + size_t(i)] = uint8_t(psot >> (24 - 8 * i));
        broken.push_back({"Psot " + std::to_string(psot), b});
    }
    {
        tSplitStream s = twoParts;
        s.tileParts[1].headerSegments = SizSegment(tSiz{}); // not allowed in a tile-part header
        broken.push_back({"SIZ in the header", WriteSplitStream(s, {})});
    }
    {
        tSplitStream s = twoParts;
        tBytes com = ComSegment(1, "past the end");
        com[2] = 0x7F; // Lcom far beyond the tile-part
        s.tileParts[1].headerSegments = com;
        broken.push_back({"a COM past the tile-part", WriteSplitStream(s, {})});
    }
    {
        tBytes b = whole;
        b[secondSot + 1] = 0x91; // SOP where the SOT belongs
        broken.push_back({"no SOT marker", b});
    }
    for (const auto& [name, b] : broken) {
        SCOPED_TRACE(name);
        ExpectSameDecode(OursDecode(b), firstLayer);
    }
}

// The positions of the SOT markers of a raw code-stream, as the Psot lengths chain them.
std::vector<size_t> SotChain(const tBytes& cs) {
    size_t at = 2;
    while (at + 4 <= cs.size() && GetU16(cs, at) != kSot)
        at += 2 + GetU16(cs, at + 2);
    std::vector<size_t> sots;
    while (at + 12 <= cs.size() && GetU16(cs, at) == kSot) {
        sots.push_back(at);
        const uint32_t psot = GetU32(cs, at + 6);
        if (psot == 0) break;
        at += psot;
    }
    return sots;
}

TEST(RewrittenStreams, TilePartsBeyondTheirTnsotAreRead) {
    // Older encoders wrote each TNsot one short (libopenjp2 reads such streams whole), and
    // a TNsot of 0 gives no count: the Psot chain and the TLM index still hold every
    // tile-part, and each is read.
    struct Rewrite {
        const char* name;
        int (*tnsot)(int written);
        bool peerReadsIt;
    };
    const Rewrite rewrites[] = {
        {"one short", [](int n) { return n - 1; }, true},
        {"0", [](int) { return 0; }, true},
        {"1", [](int) { return 1; }, false},
    };
    for (const char* name : {"tp_r_tiles32.j2k", "tp_r_tlm.j2k"}) {
        const tBytes bytes = CorpusStream(name);
        const tDecoded original = OursDecode(bytes);
        ExpectSameDecode(original, PeerDecode(bytes));
        const std::vector<size_t> sots = SotChain(bytes);
        ASSERT_GE(sots.size(), 12u) << name; // three tile-parts a tile
        for (const Rewrite& rewrite : rewrites) {
            SCOPED_TRACE(std::string(name) + ", TNsot " + rewrite.name);
            tBytes b = bytes;
            for (size_t at : sots)
                b[at + 11] = uint8_t(rewrite.tnsot(b[at + 11]));
            ExpectSameDecode(OursDecode(b), original);
            if (rewrite.peerReadsIt) ExpectSameDecode(PeerDecode(b), original);
        }
    }
}

// Code-block headers of hand-written packets that announce more codeword segments than
// the code-block's table holds (60 with termination on each pass, 40 with bypass alone).
// The stream is libopenjp2's 8 x 8 grey image of one decomposition level, one code-block
// per sub-band; its packets are written again with extra one-byte segments behind the HL
// block's own, so LH's and HH's data lie behind all of them.

using packets_test::BlockPart;
using packets_test::HeaderWriter;
using packets_test::Portion;

std::vector<Portion> Portions(const tSingleBlock& block, uint8_t style, uint32_t* endPass) {
    std::vector<Portion> out;
    uint32_t pass = 0;
    for (uint32_t length : block.segmentLengths) {
        const uint32_t n = std::min(J2kTier1SegmentPasses(style, pass), block.passes - pass);
        out.push_back({n, length});
        pass += n;
    }
    *endPass = pass;
    return out;
}

BlockPart PartOf(const std::vector<Portion>& portions, uint32_t missingPlanes) {
    BlockPart part{true, missingPlanes, 0, portions};
    uint32_t needed = 3;
    for (const Portion& q : portions) {
        uint32_t bits = 0, log = 0;
        while ((uint64_t(1) << bits) <= q.length)
            ++bits;
        while ((2u << log) <= q.passes)
            ++log;
        needed = std::max(needed, bits > log ? bits - log : 0u);
    }
    part.lblockIncrease = needed - 3;
    return part;
}

// The stream with its packets written again, `extraSegments` more behind HL's own.
tBytes WithExtraSegments(const tBytes& stream, const std::vector<tSingleBlock>& blocks,
                         uint8_t style, uint32_t extraSegments) {
    size_t sot = single_block_detail::Find(stream, 0x90, 2);
    size_t sod = single_block_detail::Find(stream, 0x93, sot);
    tBytes out(stream.begin(), stream.begin() + long(sod + 2));
    HeaderWriter ll(1, 1, {0}, {blocks[0].missingBitPlanes});
    uint32_t end = 0;
    PutBytes(out,
             ll.Header(0, {PartOf(Portions(blocks[0], style, &end), blocks[0].missingBitPlanes)}));
    PutBytes(out, blocks[0].data);

    std::vector<uint8_t> header(8192);
    J2kBitWriter w;
    J2kBitWriterInit(&w, header.data(), uint32_t(header.size()));
    J2kBitWriterPut(&w, 1);
    tBytes body;
    for (uint32_t b = 1; b < 4; ++b) {
        std::vector<Portion> portions = Portions(blocks[b], style, &end);
        tBytes data = blocks[b].data;
        if (b == 1) {
            // The extras start where a segment starts: the block's last one is whole.
            EXPECT_EQ(portions.back().passes,
                      std::min(J2kTier1SegmentPasses(style, end - portions.back().passes),
                               blocks[b].passes));
            for (uint32_t i = 0; i < extraSegments; ++i) {
                const uint32_t n = std::min<uint32_t>(J2kTier1SegmentPasses(style, end), 10);
                portions.push_back({n, 1});
                data.push_back(uint8_t(0x11 + i));
                end += n;
            }
        }
        HeaderWriter band(1, 1, {0}, {blocks[b].missingBitPlanes});
        band.Blocks(&w, 0, {PartOf(portions, blocks[b].missingBitPlanes)});
        PutBytes(body, data);
    }
    J2kBitWriterAlign(&w);
    out.insert(out.end(), header.begin(), header.begin() + w.length);
    PutBytes(out, body);
    const uint32_t psot = uint32_t(out.size() - sot);
    for (int i = 0; i < 4; ++i)
        out[sot + 6 + size_t(i)] = uint8_t(psot >> (24 - 8 * i));
    PutBytes(out, Marker(kEoc));
    return out;
}

TEST(RewrittenStreams, MoreSegmentsThanTheTableHoldsKeepsThoseThatFit) {
    std::vector<int> pixels;
    for (const std::vector<int>& c : TestSamples(8, 8, 1))
        pixels = c;
    struct Case {
        uint8_t style;
        uint32_t capacity;
    } cases[] = {{4, 60}, {1, 40}, {5, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style));
        const tBytes stream = EncodeSingleBlock(pixels, 8, 8, c.style, 0, 1);
        ASSERT_FALSE(stream.empty());
        const std::vector<tSingleBlock> blocks = ReadBlocks(stream, c.style, 1);
        ASSERT_EQ(blocks.size(), 4u);
        for (const tSingleBlock& b : blocks)
            ASSERT_TRUE(b.ok);
        const tDecoded original = OursDecode(stream);
        ExpectSameDecode(original, PeerDecode(stream));
        const uint32_t own = uint32_t(blocks[1].segmentLengths.size());
        ASSERT_LT(own, c.capacity);
        // No extra (the writer's check), up to the table's size, and past it.
        for (uint32_t total : {own, c.capacity, c.capacity + 1, c.capacity + 9}) {
            SCOPED_TRACE(std::to_string(total) + " segments");
            const tBytes rewritten = WithExtraSegments(stream, blocks, c.style, total - own);
            // The passes behind the block's last bit-plane add nothing.
            ExpectSameDecode(OursDecode(rewritten), original);
            const tDecoded peer = PeerDecode(rewritten);
            if (total == c.capacity + 1)
                std::printf("libopenjp2 with %u segments (style %u): result %d%s\n", total, c.style,
                            peer.result,
                            peer.result == 0 &&
                                    peer.channels[0].samples == original.channels[0].samples
                                ? ", the original's samples"
                                : "");
        }
    }
}

} // namespace

} // namespace rewritten_streams_test
