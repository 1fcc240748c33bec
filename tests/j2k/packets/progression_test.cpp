// Progression orders over components with different level counts, with and without
// progression changes whose ranges reach past what the tile holds.
#include "j2k/packets/packet_records.h"
#include "tests/j2k/packets/packet_stream.h"

#include <gtest/gtest.h>

namespace progression_test {

using namespace packets_test;

namespace {

// Two components of 16 x 16, component 0 with two levels and 4 x 4 precincts below the
// top level, component 1 with none (COC); one layer of empty packets (one 0 byte each).
cs_test::Bytes EmptyPackets(u32 order, const cs_test::Bytes& poc, u32 packets) {
    cs_test::Siz siz;
    siz.xsiz = siz.ysiz = siz.xtsiz = siz.ytsiz = 16;
    siz.components.resize(2);
    cs_test::Cod cod = cs_test::MakeCod(1, order, 1, 2, 0);
    cod.ycb = 0;
    cod.precincts = {0x22, 0x22, 0x33};
    cs_test::Bytes extra;
    cs_test::Bytes coc;
    coc.U8(1).U8(0).U8(0).U8(0).U8(0).U8(0).U8(1);
    extra.Segment(0xFF53, coc).Append(poc);
    cs_test::Bytes stream = cs_test::MainHeader(siz, cod, extra);
    stream.Append(cs_test::Sot(0, 14 + packets)).U16(0xFF93);
    for (u32 i = 0; i < packets; ++i) stream.U8(0);
    return stream.U16(0xFFD9);
}

TEST(J2kProgression, EveryOrderReadsEachPacketOnceAndNoMore) {
    // Component 0: level 0 is 4 x 4 (one precinct), level 1 8 x 8 (four of 4 x 4), level
    // 2 16 x 16 (four of 8 x 8); component 1: one. Ten packets.
    cs_test::Bytes wideRanges;
    wideRanges.U8(0).U8(0).U16(9).U8(33).U8(200).U8(2);  // RPCL over everything, clamped
    for (u32 order = 0; order < 5; ++order)
        for (bool poc : {false, true}) {
            SCOPED_TRACE(testing::Message() << "order " << order << " poc " << poc);
            cs_test::Bytes pocSegment;
            if (poc) {
                cs_test::Bytes payload;
                payload.U8(0).U8(0).U16(1).U8(1).U8(2).U8(u8(order));  // level 0 first
                payload.Append(wideRanges);
                pocSegment.Segment(0xFF5F, payload);
            }
            ReadStream r(EmptyPackets(order, pocSegment, 10));
            ASSERT_EQ(r.result, 0);
            EXPECT_EQ(r.set.corrupt, 0);
            const J2kTilePackets& t = *r.set.tiles[0];
            EXPECT_EQ(t.components[0].resolutionCount, 3u);
            EXPECT_EQ(t.components[1].resolutionCount, 1u);
            u32 read = 0;
            for (u64 i = 0; i < t.packetCount; ++i) read += J2kPacketWasRead(&t, i) ? 1 : 0;
            EXPECT_EQ(read, 10u);
        }
}

} // namespace

} // namespace progression_test
