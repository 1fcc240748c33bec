// Packet headers and bodies of hand-written packets: what reaches the code-blocks, with
// markers, moved headers, cut and hostile data.
#include "tests/j2k/packets/packet_stream.h"

#include <gtest/gtest.h>

namespace packet_reading_test {

using namespace packets_test;

namespace {

// The first vector is taken by value and serves as the result, so a caller may pass the very
// vector it assigns to.
std::vector<u8> Concat(std::vector<u8> a, const std::vector<u8>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Two layers over the 2 x 2 code-blocks: block 0 in both, block 1 from layer 1 on,
// block 2 never, block 3 in layer 0 with a longer length field.
std::vector<Packet> TwoLayers() {
    // Block 2 is given first layer 2, one past the last layer, so its inclusion is coded as "not
    // yet" in both headers. The writer remembers length fields and inclusions, so the headers must
    // be made in layer order.
    HeaderWriter writer(2, 2, {0, 1, 2, 0}, {2, 0, 0, 1});
    std::vector<BlockPart> l0(4), l1(4);
    // Three passes widen the length field from 3 to 4 bits, enough for 5 bytes.
    l0[0] = {true, 2, 0, {{3, 5}}};
    // The increase of 2 takes Lblock from 3 to 5 and two passes add a bit: 20 is written in 6
    // bits, where 4 would hold only 15.
    l0[3] = {true, 1, 2, {{2, 20}}};
    l1[0] = {true, 2, 0, {{2, 7}}};
    l1[1] = {true, 0, 0, {{1, 3}}};
    std::vector<Packet> p(2);
    p[0].header = writer.Header(0, l0);
    // Bodies follow block order: 5 bytes for block 0, then 20 for block 3, with a seed of its own
    // for each share so that misplaced bytes show.
    p[0].body = Concat(Data(5, 1), Data(20, 2));
    p[1].header = writer.Header(1, l1);
    p[1].body = Concat(Data(7, 3), Data(3, 4));
    return p;
}

// Checks the outcome of the two-layer packets, however they were wrapped. A fatal failure returns
// from this helper only; the caller carries on.
void ExpectTwoLayers(ReadStream& r) {
    ASSERT_EQ(r.result, 0);
    ASSERT_NE(r.set.tiles, nullptr);
    ASSERT_NE(r.set.tiles[0], nullptr);
    const J2kCodeBlock& b0 = r.Block(0);
    EXPECT_EQ(b0.firstLayer, 0);
    EXPECT_EQ(b0.missingBitPlanes, 2);
    EXPECT_EQ(b0.passes, 5);
    ASSERT_EQ(b0.segmentCount, 1);
    // No style bit ends a segment here, so both layers' shares join in one: 5 + 7 bytes and 3 + 2
    // passes.
    EXPECT_EQ(b0.segments[0].length, 12u);
    EXPECT_EQ(b0.segments[0].passes, 5);
    EXPECT_EQ(r.Gathered(0), Concat(Data(5, 1), Data(7, 3)));
    const J2kCodeBlock& b1 = r.Block(1);
    EXPECT_EQ(b1.firstLayer, 1);
    EXPECT_EQ(b1.missingBitPlanes, 0);
    EXPECT_EQ(b1.passes, 1);
    EXPECT_EQ(r.Gathered(1), Data(3, 4));
    // 0xFFFF marks a code-block that no packet has included.
    EXPECT_EQ(r.Block(2).firstLayer, 0xFFFF);
    EXPECT_EQ(r.Block(2).dataLength, 0u);
    const J2kCodeBlock& b3 = r.Block(3);
    EXPECT_EQ(b3.missingBitPlanes, 1);
    EXPECT_EQ(b3.lblock, 5);
    EXPECT_EQ(b3.passes, 2);
    EXPECT_EQ(r.Gathered(3), Data(20, 2));
    // The 8 x 8 image splits into 4 x 4 blocks, so block 0 ends at x = 4, where block 3 begins.
    EXPECT_EQ(r.Block(0).bounds.x1, 4u);
    EXPECT_EQ(r.Block(3).bounds.x0, 4u);
    EXPECT_EQ(r.Block(3).bounds.y1, 8u);
}

// The same two packets go through every layout in the table and must give the same records without
// a mark of corruption, even when EPH is announced but absent.
TEST(J2kPackets, MarkersAndMovedHeadersReadAlike) {
    struct Case {
        const char* name;
        bool sop, eph, ephMissing;
        Headers headers;
        std::vector<u32> parts;
    };
    const Case cases[] = {
        {"plain", false, false, false, Headers::InStream, {}},
        {"sop", true, false, false, Headers::InStream, {}},
        {"eph", false, true, false, Headers::InStream, {}},
        {"sop eph", true, true, false, Headers::InStream, {}},
        {"eph announced, none there", false, true, true, Headers::InStream, {}},
        {"ppm", false, false, false, Headers::Ppm, {}},
        {"ppm sop eph", true, true, false, Headers::Ppm, {}},
        {"ppt", false, false, false, Headers::Ppt, {}},
        {"ppt eph", false, true, false, Headers::Ppt, {}},
        {"two tile-parts", false, false, false, Headers::InStream, {1, 1}},
        {"two tile-parts ppm", true, false, false, Headers::Ppm, {1, 1}},
        {"two tile-parts ppt", false, true, false, Headers::Ppt, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamShape shape;
        shape.sop = c.sop;
        shape.eph = c.eph;
        shape.ephMissing = c.ephMissing;
        shape.headers = c.headers;
        shape.packetsPerPart = c.parts;
        ReadStream r(MakeStream(shape, TwoLayers()));
        ExpectTwoLayers(r);
        EXPECT_EQ(r.set.corrupt, 0);
    }
}

TEST(J2kPackets, AnEmptyPacketContributesNothing) {
    HeaderWriter writer(2, 2, {1, 1, 1, 1}, {0, 0, 0, 0});
    std::vector<Packet> p(2);
    // An empty packet is a single 0 bit padded to a byte. The writer leaves its tag trees
    // untouched for it, so the parts may be an empty list and layer 1 codes the first inclusions
    // from the start.
    p[0].header = writer.Header(0, {}, true);
    std::vector<BlockPart> l1(4, BlockPart{true, 0, 0, {{1, 2}}});
    p[1].header = writer.Header(1, l1);
    for (u32 i = 0; i < 4; ++i) p[1].body = Concat(p[1].body, Data(2, i));
    ReadStream r(MakeStream(StreamShape{}, p));
    ASSERT_EQ(r.result, 0);
    EXPECT_EQ(r.set.corrupt, 0);
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(r.Block(i).firstLayer, 1);
        EXPECT_EQ(r.Gathered(i), Data(2, i));
    }
}

TEST(J2kPackets, EocInPlaceOfAPacketEndsTheTile) {
    std::vector<Packet> p = TwoLayers();
    // The first bit of FF D9 is 1, so a reader that didn't look for the marker would take it for a
    // packet with data.
    p[1].header = {0xFF, 0xD9};
    p[1].body.clear();
    ReadStream r(MakeStream(StreamShape{}, p));
    ASSERT_EQ(r.result, 0);
    EXPECT_EQ(r.Gathered(0), Data(5, 1));
    EXPECT_EQ(r.Block(1).firstLayer, 0xFFFF);
}

TEST(J2kPackets, ABodyCutShortKeepsWhatArrivedAndEndsReading) {
    std::vector<Packet> p = TwoLayers();
    cs_test::Bytes whole = MakeStream(StreamShape{}, p);
    // Psot of the tile-part shortened so that it ends 8 bytes into block 3's data.
    cs_test::Bytes cut = whole;
    // The scan needs no bound, as the stream built above contains an SOT marker.
    size_t sot = 0;
    while (!(cut.data[sot] == 0xFF && cut.data[sot + 1] == 0x90)) ++sot;
    // An SOT segment takes 12 bytes with its marker, and with the headers in the stream SOD
    // follows it directly.
    size_t sod = sot + 12;
    // Psot counts from the SOT marker: 12 bytes of SOT, 2 of SOD, the first header, all 5 bytes of
    // block 0 and 8 of block 3's 20.
    u32 psot = u32(sod + 2 + p[0].header.size() + 5 + 8 - sot);
    // Psot is big-endian, 6 bytes after the start of the marker.
    for (int i = 0; i < 4; ++i) cut.data[sot + 6 + i] = u8(psot >> (24 - 8 * i));
    ReadStream r(cut);
    ASSERT_EQ(r.result, 0);
    EXPECT_EQ(r.set.corrupt, 1);
    EXPECT_EQ(r.Gathered(0), Data(5, 1));
    std::vector<u8> block3 = Data(20, 2);
    block3.resize(8);
    EXPECT_EQ(r.Gathered(3), block3);
    EXPECT_EQ(r.Block(1).firstLayer, 0xFFFF);

    // Every prefix of the stream: a result, never more bytes than arrived, no leak.
    for (size_t n = sot; n < whole.data.size(); ++n) {
        // Cutting starts at the SOT marker, so the main header is whole in each prefix and the
        // result must stay 0.
        cs_test::Bytes prefix;
        prefix.data.assign(whole.data.begin(), whole.data.begin() + long(n));
        ReadStream pr(prefix);
        EXPECT_EQ(pr.result, 0) << n;
        // A very short prefix may leave no tile record, and looking up a block would then go
        // through null.
        if (!pr.set.tiles || !pr.set.tiles[0]) continue;
        for (u32 i = 0; i < 4; ++i) EXPECT_LE(pr.Gathered(i).size(), pr.Block(i).dataLength);
    }
}

TEST(J2kPackets, SecondTilePartHeaderBrokenKeepsTheFirst) {
    StreamShape shape;
    shape.packetsPerPart = {1, 1};
    cs_test::Bytes stream = MakeStream(shape, TwoLayers());
    // All three lengths are below 14, the size of SOT and SOD alone. Zero is left out, since it
    // means a tile-part that runs to the end of the stream.
    for (u32 psot : {1u, 5u, 13u}) {
        SCOPED_TRACE(psot);
        cs_test::Bytes broken = stream;
        size_t second = 0;
        for (int seen = 0; seen < 2; ++second)
            if (broken.data[second] == 0xFF && broken.data[second + 1] == 0x90) ++seen;
        // The loop's increment also runs after the second match, so this steps back onto the
        // marker.
        --second;
        for (int i = 0; i < 4; ++i) broken.data[second + 6 + i] = u8(psot >> (24 - 8 * i));
        ReadStream r(broken);
        ASSERT_EQ(r.result, 0);
        EXPECT_EQ(r.set.corrupt, 1);
        EXPECT_EQ(r.Gathered(0), Data(5, 1));
        EXPECT_EQ(r.Block(1).firstLayer, 0xFFFF);
    }
}

TEST(J2kPackets, LengthFieldsWiderThan32BitsAreCorrupt) {
    HeaderWriter writer(2, 2, {0, 1, 1, 0}, {0, 0, 0, 0});
    std::vector<BlockPart> l0(4);
    l0[0] = {true, 0, 0, {{1, 4}}};
    l0[3] = {true, 0, 30, {{1, 4}}};  // Lblock 33
    std::vector<Packet> p(1);
    p[0].header = writer.Header(0, l0);
    p[0].body = Concat(Data(4, 1), Data(4, 2));
    StreamShape shape;
    shape.layers = 1;
    ReadStream r(MakeStream(shape, p));
    ASSERT_EQ(r.result, 0);
    EXPECT_EQ(r.set.corrupt, 1);
    // The field would be 3 + 30 = 33 bits wide for one pass, so nothing of block 3 is taken in.
    EXPECT_EQ(r.Block(3).dataLength, 0u);
}

TEST(J2kPackets, SegmentsFollowTheCodeBlockStyle) {
    // Bypass: passes 0-9 one MQ segment, then raw pairs and single cleanup passes; a
    // segment left open in one layer is continued by the next.
    HeaderWriter writer(2, 2, {0, 2, 2, 2}, {0, 0, 0, 0});
    std::vector<BlockPart> l0(4), l1(4);
    // The first ten passes fill the MQ segment with 9 bytes; the eleventh opens a raw pair with 3,
    // which makes the 12 bytes of the body.
    l0[0] = {true, 0, 0, {{10, 9}, {1, 3}}};
    // The first pass completes the open pair with 2 bytes, and the cleanup pass then has its own
    // 4.
    l1[0] = {true, 0, 0, {{1, 2}, {1, 4}}};
    std::vector<Packet> p(2);
    p[0].header = writer.Header(0, l0);
    p[0].body = Data(12, 1);
    p[1].header = writer.Header(1, l1);
    p[1].body = Data(6, 2);
    StreamShape shape;
    shape.style = 1;
    ReadStream r(MakeStream(shape, p));
    ASSERT_EQ(r.result, 0);
    const J2kCodeBlock& b = r.Block(0);
    EXPECT_EQ(b.segmentCapacity, 40);
    ASSERT_EQ(b.segmentCount, 3);
    EXPECT_EQ(b.segments[0].passes, 10);
    EXPECT_EQ(b.segments[0].length, 9u);
    EXPECT_EQ(b.segments[1].passes, 2);
    // 3 bytes from layer 0 and 2 from layer 1.
    EXPECT_EQ(b.segments[1].length, 5u);
    EXPECT_EQ(b.segments[2].passes, 1);
    EXPECT_EQ(b.segments[2].length, 4u);
    EXPECT_EQ(b.passes, 13);
    EXPECT_EQ(r.Gathered(0), Concat(Data(12, 1), Data(6, 2)));
}

TEST(J2kPackets, MoreSegmentsThanTheTableHoldsKeepsThoseThatFit) {
    // Termination on each pass: 61 one-pass segments announced, 60 kept; the next
    // code-block's data is still found behind all 61.
    HeaderWriter writer(2, 2, {0, 0, 1, 1}, {0, 0, 0, 0});
    std::vector<BlockPart> l0(4);
    l0[0].included = true;
    for (u32 i = 0; i < 61; ++i) l0[0].portions.push_back({1, 1});
    l0[1] = {true, 0, 0, {{1, 4}}};
    std::vector<Packet> p(1);
    p[0].header = writer.Header(0, l0);
    p[0].body = Concat(Data(61, 1), Data(4, 2));
    StreamShape shape;
    shape.layers = 1;
    shape.style = 4;
    ReadStream r(MakeStream(shape, p));
    ASSERT_EQ(r.result, 0);
    EXPECT_EQ(r.set.corrupt, 0);
    const J2kCodeBlock& b = r.Block(0);
    EXPECT_EQ(b.segmentCount, 60);
    EXPECT_EQ(b.passes, 60);
    // Running out of entries is flagged on the block alone; the stream doesn't count as corrupt.
    EXPECT_EQ(b.tableFull, 1);
    // The 61st byte is left out of the block but must still be stepped over, or block 1 would
    // start one byte early.
    std::vector<u8> kept = Data(61, 1);
    kept.pop_back();
    EXPECT_EQ(r.Gathered(0), kept);
    EXPECT_EQ(r.Gathered(1), Data(4, 2));
}

TEST(J2kPackets, EveryFailedAllocationGivesMinusOneAndLeavesNothing) {
    StreamShape shape;
    shape.headers = Headers::Ppt;
    cs_test::Bytes stream = MakeStream(shape, TwoLayers());
    bool succeeded = false;
    // Each round fails a later allocation, until one is numbered beyond the last and the read
    // succeeds. The bound of 200 only stops a read that never succeeds, which the final check
    // reports.
    for (u32 n = 1; !succeeded && n < 200; ++n) {
        SCOPED_TRACE(n);
        u32 before;
        {
            ReadStream r(stream, n);
            before = r.parsed.memory.live;
            succeeded = r.result == 0;
            if (!succeeded) {
                EXPECT_EQ(r.result, -1);
                EXPECT_EQ(r.set.outOfMemory, 1);
            } else {
                ExpectTwoLayers(r);
            }
            // The destructor releases the set once more at the end of the scope, so a second
            // release has to be harmless.
            J2kPacketSetRelease(&r.set);
            EXPECT_LT(r.parsed.memory.live, before + 1);
            before = r.parsed.memory.live;
            J2kImageDestroy(r.parsed.image);
            // The image is destroyed early to let the live count be checked while the memory
            // record still exists; the pointer is cleared so that it isn't left dangling in the
            // parsed stream.
            r.parsed.image = nullptr;
            EXPECT_EQ(r.parsed.memory.live, 0u);
        }
    }
    EXPECT_TRUE(succeeded);
}

} // namespace

} // namespace packet_reading_test
