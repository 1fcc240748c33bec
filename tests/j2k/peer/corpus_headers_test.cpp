// Every corpus stream made by opj_compress: J2kCreate reads it, and the image, tile and
// coding parameters equal what libopenjp2 reads from the same bytes. The bad_* streams
// (precinct exponents 0 above resolution 0) are refused with -19.
#include <gtest/gtest.h>

#include "j2k/api/j2k.h"
#include "tests/j2k/support/corpus.h"
#include "tests/j2k/support/opj_peer.h"
#include "tests/j2k/support/precinct_walk.h"
#include "tests/j2k/support/test_input.h"

namespace {

// The preset value makes a failed call show up in the caller's comparison as well. The check is an
// EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
intptr_t Param(J2kHandle* handle, int id, int tile = 0, int component = 0) {
    intptr_t value = -12345;
    EXPECT_EQ(J2kGetParam(handle, id, &value, tile, int16_t(component)), 0) << "parameter " << id;
    return value;
}

// Compares image parameters first, then those of each tile and component. A failed ASSERT in here
// returns only from this function, so the caller still destroys the handle.
void CompareWithPeer(const std::string& name, J2kHandle* handle, const tPeerHeader& peer, const tBytes& bytes) {
    SCOPED_TRACE(name);
    // Must hold before the loops, which use the peer's component indices on the handle.
    ASSERT_EQ(Param(handle, 3), intptr_t(peer.components.size()));
    for (size_t c = 0; c < peer.components.size(); ++c) {
        SCOPED_TRACE("component " + std::to_string(c));
        const tPeerComponent& pc = peer.components[c];
        EXPECT_EQ(Param(handle, 1, 0, int(c)), intptr_t(pc.width));
        EXPECT_EQ(Param(handle, 2, 0, int(c)), intptr_t(pc.height));
        EXPECT_EQ(Param(handle, 4, 0, int(c)), intptr_t(pc.precision));
        EXPECT_EQ(Param(handle, 5, 0, int(c)), intptr_t(pc.isSigned));
    }
    EXPECT_EQ(Param(handle, 6), intptr_t(peer.tdx));
    EXPECT_EQ(Param(handle, 7), intptr_t(peer.tdy));
    const int tiles = int(peer.tw * peer.th);
    EXPECT_EQ(Param(handle, 8), intptr_t(tiles));
    EXPECT_EQ(Param(handle, 9), intptr_t(peer.jp2));
    EXPECT_EQ(Param(handle, 10), intptr_t(peer.x1));
    EXPECT_EQ(Param(handle, 11), intptr_t(peer.y1));
    EXPECT_EQ(Param(handle, 12), intptr_t(peer.x0));
    EXPECT_EQ(Param(handle, 13), intptr_t(peer.y0));
    EXPECT_EQ(Param(handle, 14), intptr_t(peer.tx0));
    EXPECT_EQ(Param(handle, 15), intptr_t(peer.ty0));
    for (int t = 0; t < tiles; ++t) {
        SCOPED_TRACE("tile " + std::to_string(t));
        // Drops bit 0 of the coding style, which tells of precinct sizes, and keeps the SOP and
        // EPH bits: a style of 7 gives 3, a style of 1 gives 0. The peer has one set of these
        // values, and each tile is compared with it.
        EXPECT_EQ(Param(handle, 60, t), intptr_t(peer.codingStyle >> 1 & 3));
        EXPECT_EQ(Param(handle, 61, t), intptr_t(peer.progression));
        EXPECT_EQ(Param(handle, 62, t), intptr_t(peer.layers));
        for (size_t c = 0; c < peer.components.size(); ++c) {
            SCOPED_TRACE("component " + std::to_string(c));
            const tPeerComponent& pc = peer.components[c];
            EXPECT_EQ(Param(handle, 70, t, int(c)), intptr_t(pc.guardBits));
            EXPECT_EQ(Param(handle, 71, t, int(c)), intptr_t(pc.reversible));
            EXPECT_EQ(Param(handle, 72, t, int(c)), intptr_t(pc.levels));
            EXPECT_EQ(Param(handle, 73, t, int(c)), intptr_t(pc.codeBlockWidth));
            EXPECT_EQ(Param(handle, 74, t, int(c)), intptr_t(pc.codeBlockHeight));
            EXPECT_EQ(Param(handle, 75, t, int(c)), intptr_t(pc.codeBlockStyle));
            // The precinct sizes expected at all levels come from the main header bytes, since the
            // peer's copy serves only for the lowest levels. There is one entry per resolution,
            // levels + 1 in all, and the ASSERT keeps the indexing below in range.
            const std::vector<std::pair<int, int>> precincts = MainHeaderPrecincts(bytes, int(c));
            ASSERT_EQ(precincts.size(), pc.levels + 1);
            for (uint32_t r = 0; r <= pc.levels; ++r) {
                int32_t w = -1, h = -1;
                ASSERT_EQ(J2kGetPrecinctSize(handle, &w, &h, t, int16_t(c), int32_t(r)), 0) << "level " << r;
                EXPECT_EQ(w, precincts[r].first) << "level " << r;
                EXPECT_EQ(h, precincts[r].second) << "level " << r;
                // Integer division: 5 levels give 6 / 4 = 1, so only level 0 is compared with the
                // peer; 2 levels give 3 / 4 = 0, so none is.
                if (r < (pc.levels + 1) / 4) { // the levels whose values the peer copies whole
                    EXPECT_EQ(w, int32_t(pc.precinctWidthExp[r])) << "level " << r;
                    EXPECT_EQ(h, int32_t(pc.precinctHeightExp[r])) << "level " << r;
                }
            }
            int32_t w, h;
            // Resolutions run from 0 to the number of levels, so this is the first one out of
            // range.
            EXPECT_EQ(J2kGetPrecinctSize(handle, &w, &h, t, int16_t(c), int32_t(pc.levels + 1)), -17);
        }
    }
}

TEST(J2kCorpusHeaders, EveryStreamReadsAsLibopenjp2ReadsIt) {
    const std::vector<std::string> names = J2kCorpusNames();
    // Without this a missing corpus would leave the loop empty and the test would pass.
    ASSERT_GE(names.size(), 50u) << "no corpus in " << J2kCorpusDir();
    for (const std::string& name : names) {
        const tBytes bytes = J2kCorpusStream(name);
        ASSERT_FALSE(bytes.empty()) << name;
        // A new heap for each stream, so a block left behind is reported under the name of the
        // stream that left it.
        tCountingHeap heap;
        J2kHandle* handle = nullptr;
        const int32_t result = CreateFrom(bytes, heap, &handle);
        // A refused stream must leave no handle and no memory behind, and libopenjp2 has to refuse
        // it too, which shows that the stream and not the decoder is at fault. There is nothing to
        // destroy, hence the continue.
        if (name.starts_with("bad_")) {
            EXPECT_EQ(result, -19) << name;
            EXPECT_EQ(handle, nullptr) << name;
            EXPECT_TRUE(heap.live.empty()) << name;
            EXPECT_FALSE(PeerReadHeader(bytes).ok) << name << ": libopenjp2 reads it";
            continue;
        }
        ASSERT_EQ(result, 0) << name;
        const tPeerHeader peer = PeerReadHeader(bytes);
        ASSERT_TRUE(peer.ok) << name << ": libopenjp2 does not read it";
        CompareWithPeer(name, handle, peer, bytes);
        // The handle owns blocks of the heap, so the check for live blocks makes sense only after
        // the destroy.
        EXPECT_EQ(J2kDestroy(handle), 0) << name;
        EXPECT_TRUE(heap.live.empty()) << name;
    }
}

} // namespace
