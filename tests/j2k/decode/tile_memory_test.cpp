// What a decode holds at most: a tile's packet records go once the tile is delivered, so
// an image of many tiles needs about what one of its tiles needs, not their sum.
#include <gtest/gtest.h>

#include "tests/j2k/decode/decode_both.h"
#include "tests/j2k/support/peak_heap.h"
#include "tests/j2k/support/peer_encode.h"

namespace tile_memory_test {

namespace {

void IgnoreRow(const void*, int32_t, int32_t, int32_t, int32_t, void*) {}

struct tDecodeMemory {
    int32_t result = -1000;
    uint64_t created = 0;  // held by the handle once made
    uint64_t peak = 0;     // the most a decode held beyond that
    uint64_t leftOver = 0; // held beyond it after the decode
};

// Reads go straight to the read call-back (parameter 25 = 0), so that no input cache
// counts in the figures.
tDecodeMemory MeasureDecode(const tBytes& bytes) {
    tDecodeMemory m;
    tPeakHeap heap;
    J2kHandle* handle = nullptr;
    m.result = J2kCreate(&handle, tPeakHeap::Alloc, &heap, tPeakHeap::Free, &heap,
                         decode_detail::ReadBytes, const_cast<tBytes*>(&bytes));
    if (m.result != 0) return m;
    J2kSetParam(handle, 25, 0);
    J2kSetParam(handle, 50, reinterpret_cast<intptr_t>(&IgnoreRow));
    m.created = heap.live;
    heap.ResetPeak();
    m.result = J2kDecode(handle);
    m.peak = heap.peak - m.created;
    m.leftOver = heap.live - m.created;
    J2kDestroy(handle);
    return m;
}

tBytes Tiled(uint32_t size, uint32_t tile) {
    opj_cparameters_t p;
    opj_set_default_encoder_parameters(&p);
    p.numresolution = 3;
    p.cblockw_init = p.cblockh_init = 16;
    p.tcp_numlayers = 1;
    p.tcp_rates[0] = 0;
    p.cp_disto_alloc = 1;
    p.tile_size_on = OPJ_TRUE;
    p.cp_tdx = p.cp_tdy = int(tile);
    return PeerEncode(TestSamples(size, size, 3), size, size, p);
}

TEST(TileMemory, ADecodeOfSixteenTilesHoldsAboutWhatOneTileNeeds) {
    const tBytes sixteen = Tiled(128, 32), one = Tiled(32, 32), whole = Tiled(128, 128);
    ASSERT_FALSE(sixteen.empty());
    ASSERT_FALSE(one.empty());
    const tDecodeMemory a = MeasureDecode(sixteen), b = MeasureDecode(one),
                        c = MeasureDecode(whole);
    ASSERT_EQ(a.result, 0);
    ASSERT_EQ(b.result, 0);
    ASSERT_EQ(c.result, 0);
    std::printf("decode peak: 128 x 128 RGB in 16 tiles %llu bytes, one 32 x 32 tile %llu, 128 x "
                "128 in one tile %llu\n",
                static_cast<unsigned long long>(a.peak), static_cast<unsigned long long>(b.peak),
                static_cast<unsigned long long>(c.peak));
    EXPECT_EQ(a.leftOver, 0u);
    EXPECT_EQ(b.leftOver, 0u);
    // Rows 4 times as wide and the tile records of one tile at a time.
    EXPECT_LT(a.peak, 2 * b.peak);
}

} // namespace

} // namespace tile_memory_test
