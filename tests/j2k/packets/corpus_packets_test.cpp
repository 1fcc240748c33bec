// Every corpus code-stream's packets read to the end: no corrupt data met and every
// packet of every tile read, whatever the progression, POC, precincts and tile-parts.
#include "tests/j2k/codestream/cs_fixture.h"
#include "tests/j2k/support/box_writer.h"
#include "tests/j2k/support/corpus.h"

#include <gtest/gtest.h>

#include "j2k/packets/packet_records.h"
#include "j2k/packets/packets.h"

namespace corpus_packets_test {

using namespace cs_test;
// The API tests' stream builder has a Bytes of its own.
using cs_test::Bytes;

namespace {

// One packet exists for each precinct of each resolution and component in each layer: three
// components with 1 and 4 precincts in two resolutions, over 2 layers, give 3 * 5 * 2 = 30.
u64 ExpectedPackets(const J2kTilePackets& t) {
    u64 n = 0;
    for (u32 c = 0; c < t.componentCount; ++c)
        for (u32 r = 0; r < t.components[c].resolutionCount; ++r) {
            const J2kResolutionPackets& res = t.components[c].resolutions[r];
            // Widened before the multiplication, so that a large precinct grid can't wrap in 32
            // bits.
            n += u64(res.precinctsAcross) * res.precinctsDown;
        }
    return n * t.layers;
}

// Counts the packets flagged as read, not the table's size, so a packet skipped by the progression
// makes the total fall short of the expected one.
u64 PacketsRead(const J2kTilePackets& t) {
    u64 n = 0;
    for (u64 i = 0; i < t.packetCount; ++i) n += J2kPacketWasRead(&t, i) ? 1 : 0;
    return n;
}

TEST(J2kCorpusPackets, EveryPacketOfEveryStreamIsRead) {
    std::vector<std::string> names = J2kCorpusNames();
    ASSERT_FALSE(names.empty());
    int streams = 0;
    for (const std::string& name : names) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (name.rfind("bad_", 0) == 0) continue;
        tBytes file = J2kCorpusStream(name);
        // A first 32-bit value of 12 is the length of the JP2 signature box; the code-stream is
        // then taken out of its box. A raw stream begins with FF 4F and can't match.
        if (file.size() > 12 && GetU32(file, 0) == 12) file = TopLevelPayload(file, "jp2c");
        // Only data that begins with the SOC marker goes on and is counted.
        if (file.size() < 2 || file[0] != 0xFF || file[1] != 0x4F) continue;
        SCOPED_TRACE(name);
        ++streams;
        Parsed parsed(Bytes{std::vector<u8>(file.begin(), file.end())});
        ASSERT_EQ(parsed.result, 0);
        Input input(std::vector<u8>(file.begin(), file.end()));
        J2kPacketSet set{};
        EXPECT_EQ(J2kReadPackets(&set, parsed.image, &input.record, parsed.firstSot, nullptr),
                  0);
        EXPECT_EQ(set.corrupt, 0);
        u64 bytes = 0;
        for (u32 t = 0; t < set.tileCount; ++t) {
            ASSERT_NE(set.tiles[t], nullptr) << "tile " << t;
            EXPECT_EQ(PacketsRead(*set.tiles[t]), ExpectedPackets(*set.tiles[t]))
                << "tile " << t;
            for (u32 c = 0; c < set.tiles[t]->componentCount; ++c) {
                const J2kComponentPackets& cp = set.tiles[t]->components[c];
                for (u32 r = 0; r < cp.resolutionCount; ++r) {
                    const J2kResolutionPackets& res = cp.resolutions[r];
                    for (u64 p = 0; p < u64(res.precinctsAcross) * res.precinctsDown; ++p)
                        for (u32 b = 0; b < res.bandCount; ++b) {
                            const J2kBandBlocks& band = res.precincts[p].bands[b];
                            for (u64 k = 0; k < u64(band.blocksAcross) * band.blocksDown; ++k) {
                                const J2kCodeBlock& cb = band.blocks[k];
                                // A full table would mean that segments were dropped, so the
                                // lengths below could no longer stand for the whole block.
                                EXPECT_EQ(cb.tableFull, 0);
                                u64 sum = 0;
                                for (u32 s = 0; s < cb.segmentCount; ++s)
                                    sum += cb.segments[s].length;
                                // Segments gathered over several layers must still account for
                                // exactly the bytes of the block.
                                EXPECT_EQ(sum, cb.dataLength);
                                bytes += cb.dataLength;
                            }
                        }
                }
            }
        }
        EXPECT_GT(bytes, 0u);
        // Headers and markers take room too, so the block data must stay below the stream's size;
        // reaching it would mean that bytes were counted twice.
        EXPECT_LT(bytes, file.size());
        J2kPacketSetRelease(&set);
    }
    // Keeps the loop from passing by skipping nearly everything.
    EXPECT_GT(streams, 60);
}

} // namespace

} // namespace corpus_packets_test
