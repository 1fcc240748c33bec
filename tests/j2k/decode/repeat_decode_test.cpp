// Decoding one handle again: each decode reads the packets afresh (tile-part positions,
// PPM and PPT headers, POC progressions), whatever the decode before it read.
#include <gtest/gtest.h>

#include "tests/j2k/decode/decode_both.h"
#include "tests/j2k/support/packet_rewrite.h"
#include "tests/j2k/support/peak_heap.h"
#include "tests/j2k/support/peer_encode.h"

namespace repeat_decode_test {

namespace {

using tRows = std::vector<std::vector<uint8_t>>;

// Copies one row into the list behind `context`: four bytes of position (channel, row low and
// high, column), then `count` samples read as single bytes. Samples therefore start at index 4,
// which the comparison with the peer relies on. Position is part of the entry, so rows delivered
// in another order or place compare unequal.
void KeepRow(const void* samples, int32_t channel, int32_t row, int32_t column, int32_t count,
             void* context) {
    const auto* p = static_cast<const uint8_t*>(samples);
    std::vector<uint8_t> entry{uint8_t(channel), uint8_t(row), uint8_t(row >> 8), uint8_t(column)};
    entry.insert(entry.end(), p, p + count);
    static_cast<tRows*>(context)->push_back(std::move(entry));
}

struct tRegion {
    int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0; // all 0: the whole image
};

// The rows of each decode of one handle, in turn; the handle holds no more memory after
// each decode than after the first.
std::vector<tRows> DecodeInTurn(const tBytes& bytes, const std::vector<tRegion>& regions) {
    // Sized before the loop and never grown, since the decoder is given the address of an element.
    std::vector<tRows> rows(regions.size());
    J2kHandle* handle = nullptr;
    tPeakHeap heap;
    EXPECT_EQ(J2kCreate(&handle, tPeakHeap::Alloc, &heap, tPeakHeap::Free, &heap,
                        decode_detail::ReadBytes, const_cast<tBytes*>(&bytes)),
              0);
    if (handle == nullptr) return rows;
    J2kSetParam(handle, 50, reinterpret_cast<intptr_t>(&KeepRow));
    uint64_t held = 0;
    for (size_t i = 0; i < regions.size(); ++i) {
        // Parameter 51 is the context KeepRow receives. It is changed before each decode so that
        // every decode fills a list of its own.
        J2kSetParam(handle, 51, reinterpret_cast<intptr_t>(&rows[i]));
        const tRegion& r = regions[i];
        EXPECT_EQ(J2kDecodeRegion(handle, r.x0, r.x1, r.y0, r.y1), 0) << "decode " << i;
        EXPECT_FALSE(rows[i].empty()) << "decode " << i;
        // The first decode may leave memory held by the handle, so the level after it is the
        // baseline. Later decodes must match it exactly, whichever region they ask for.
        if (i == 0) held = heap.live;
        EXPECT_EQ(heap.live, held) << "decode " << i;
    }
    // Freed here because the handle's memory comes from `heap`, which is local.
    J2kDestroy(handle);
    return rows;
}

TEST(RepeatDecode, EachDecodeOfAHandleReadsThePacketsAfresh) {
    std::vector<std::pair<std::string, tBytes>> streams;
    for (const char* name :
         {"poc.j2k", "poc_rpcl.jp2", "tp_r_tlm.j2k", "tp_l_tlm.jp2", "tp_c_tlm.j2k", "sop_eph.j2k"})
        streams.push_back({name, CorpusStream(name)});
    const tSplitStream single = SplitSopEphStream(CorpusStream("sop_eph.j2k"));
    const tSplitStream tiled = SplitSopEphStream(TiledSopEphStream());
    ASSERT_TRUE(single.ok);
    ASSERT_TRUE(tiled.ok);
    for (tHeaderPlace place : {tHeaderPlace::Ppm, tHeaderPlace::Ppt}) {
        const std::string where = place == tHeaderPlace::Ppm ? "ppm" : "ppt";
        tRewrite rewrite;
        rewrite.place = place;
        rewrite.segmentPayload = 40;
        streams.push_back({"tiled, " + where, WriteSplitStream(tiled, rewrite)});
        // Set only after the tiled stream is written, so the split into parts of 5, 4 and 9
        // packets applies to the single-tile stream alone.
        rewrite.packetsPerPart = {5, 4, 9};
        streams.push_back(
            {"sop_eph.j2k in three tile-parts, " + where, WriteSplitStream(single, rewrite)});
    }
    for (const auto& [name, bytes] : streams) {
        SCOPED_TRACE(name);
        const tRegion whole, corner{5, 37, 3, 35}, pixel{40, 41, 33, 34};
        // The references come from a new handle each, so no earlier decode can have influenced
        // them.
        const tRows wholeRows = DecodeInTurn(bytes, {whole})[0];
        const tRows cornerRows = DecodeInTurn(bytes, {corner})[0];
        const tRows pixelRows = DecodeInTurn(bytes, {pixel})[0];
        // The order puts a whole decode after a whole one, after the corner and after the pixel's
        // successor, and each region after a different one. State left by a smaller or larger
        // decode would show as a difference in the next.
        const std::vector<tRows> inTurn =
            DecodeInTurn(bytes, {whole, whole, corner, whole, pixel, corner, whole});
        ASSERT_EQ(inTurn.size(), 7u);
        EXPECT_EQ(inTurn[0], wholeRows);
        EXPECT_EQ(inTurn[1], wholeRows);
        EXPECT_EQ(inTurn[2], cornerRows);
        EXPECT_EQ(inTurn[3], wholeRows);
        EXPECT_EQ(inTurn[4], pixelRows);
        EXPECT_EQ(inTurn[5], cornerRows);
        EXPECT_EQ(inTurn[6], wholeRows);
        // The whole decode is what libopenjp2 decodes (component 0's rows, first bytes).
        const tDecoded peer = PeerDecode(bytes);
        // Skipped where the peer does not decode the stream or the row has no second sample to
        // compare.
        if (peer.result == 0 && !wholeRows.empty() && peer.channels[0].width >= 2) {
            EXPECT_EQ(wholeRows[0][4], uint8_t(peer.channels[0].samples[0]));
            EXPECT_EQ(wholeRows[0][5], uint8_t(peer.channels[0].samples[1]));
        }
    }
}

} // namespace

} // namespace repeat_decode_test
