// The work a stream can ask for: tiles the stream holds nothing of are delivered blank
// only within a budget that grows with the input, and a tile's records (per layer and per
// precinct) grow only with what the input holds, so that a few bytes declaring thousands
// of tiles, layers or precincts are refused (-50) instead of costing seconds and hundreds
// of megabytes.
#include <gtest/gtest.h>

#include "j2k/api/j2k.h"
#include "tests/j2k/api/stream_builder.h"
#include "tests/j2k/support/peak_heap.h"
#include "tests/j2k/support/public_streams.h"
#include "tests/j2k/support/test_input.h"

namespace {

struct tWork {
    int32_t result = -1000;
    uint64_t samples = 0;  // delivered
    uint64_t peak = 0;     // bytes the decoder held at once
};

void CountSamples(const void*, int32_t, int32_t, int32_t, int32_t count, void* context) {
    static_cast<tWork*>(context)->samples += uint64_t(count);
}

tWork Decode(const tBytes& bytes) {
    tWork work;
    tPeakHeap heap;
    J2kHandle* handle = nullptr;
    work.result = J2kCreate(&handle, tPeakHeap::Alloc, &heap, tPeakHeap::Free, &heap, ReadBytes,
                            const_cast<tBytes*>(&bytes));
    if (work.result == 0) {
        J2kSetParam(handle, 50, reinterpret_cast<intptr_t>(&CountSamples));
        J2kSetParam(handle, 51, reinterpret_cast<intptr_t>(&work));
        work.result = J2kDecode(handle);
        J2kDestroy(handle);
    }
    work.peak = heap.peak;
    return work;
}

// A grey stream of width x height in square tiles of `tile`, each tile-part one empty
// packet: a whole image the stream pays for, however blank.
tBytes BlankTiles(uint32_t width, uint32_t height, uint32_t tile) {
    StreamSpec spec;
    spec.width = width;
    spec.height = height;
    spec.tileWidth = spec.tileHeight = tile;
    return CodeStream(spec).data;
}

// The stream cut after its first tile-part, with an EOC.
tBytes FirstTileOnly(const tBytes& whole) {
    size_t sot = 0;
    while (!(whole[sot] == 0xFF && whole[sot + 1] == 0x90))
        ++sot;
    const uint32_t psot = uint32_t(whole[sot + 6]) << 24 | uint32_t(whole[sot + 7]) << 16 |
                          uint32_t(whole[sot + 8]) << 8 | whole[sot + 9];
    tBytes cut(whole.begin(), whole.begin() + long(sot + psot));
    cut.push_back(0xFF);
    cut.push_back(0xD9);
    return cut;
}

// issue1472-bigloop.j2k made 4,194,404 wide in one tile (Xsiz = XTsiz, XTOsiz = 0): its
// one tile-part of two bytes declares a million precincts of 1 x 1 in 65,281 layers.
tBytes BigloopInOneTile() {
    tBytes bytes = PublicStream("issue1472-bigloop.j2k");
    if (bytes.size() < 0x24) return {};
    const uint8_t width[4] = {0x00, 0x40, 0x00, 0x64};
    for (int i = 0; i < 4; ++i) {
        bytes[0x08 + i] = width[i]; // Xsiz
        bytes[0x18 + i] = width[i]; // XTsiz
        bytes[0x20 + i] = 0;        // XTOsiz
    }
    return bytes;
}

TEST(StreamWork, TilesTheStreamHoldsNothingOfAreBlankOnlyWithinABudget) {
    const tBytes blank = BlankTiles(2048, 2048, 256); // 64 tiles, 4 Mi samples
    const tBytes smallBlank = BlankTiles(512, 512, 32); // 256 tiles, 256 Ki samples
    struct Case {
        const char* name;
        tBytes bytes;
        int32_t result;
        uint64_t samples; // exactly, or at most when refused
    };
    const Case cases[] = {
        // 139 bytes declaring 1,041 tiles of 16,131 x 3 and 978 x 3 samples, holding one.
        {"issue1472-bigloop.j2k", PublicStream("issue1472-bigloop.j2k"), -50, 1u << 21},
        {"bigloop in one tile", BigloopInOneTile(), -50, 0},
        {"blank, every tile paid for", blank, 0, 2048u * 2048},
        {"blank cut after its first tile", FirstTileOnly(blank), -50, 1u << 21},
        {"small blank cut after its first tile", FirstTileOnly(smallBlank), 0, 512u * 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        const tWork work = Decode(c.bytes);
        EXPECT_EQ(work.result, c.result);
        if (c.result == 0)
            EXPECT_EQ(work.samples, c.samples);
        else
            EXPECT_LE(work.samples, c.samples);
        EXPECT_LT(work.peak, 64u << 20);
    }
}

} // namespace
