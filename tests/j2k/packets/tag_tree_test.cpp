// Tag trees and the header bit layer: what the encoder writes, the decoder reads back.
#include "tests/j2k/packets/packet_writer.h"

#include <gtest/gtest.h>

#include "j2k/packets/header_bits.h"

namespace tag_tree_test {

using namespace cs_test;
// The API tests' stream builder has a Bytes of its own.
using cs_test::Bytes;

namespace {

struct Grid {
    u32 across, down;
};

// Every sub-band of every precinct has two trees, most over a single code-block: their
// blocks hold the record, the level tables and the nodes, nothing of a fixed depth.
TEST(J2kTagTree, ATreeTakesWhatItsLevelsAndNodesNeed) {
    // The allocator's context is the struct itself, and `last` keeps only the size of the latest
    // request, so the bound below is checked against the last block asked for while making a tree.
    struct Sizes {
        u64 last = 0;
        J2kCsAllocator record{&Allocate, &Release, this};
        static void* Allocate(void* context, u64 size) {
            static_cast<Sizes*>(context)->last = size;
            return std::malloc(size);
        }
        static void Release(void*, void* block) { std::free(block); }
    } sizes;
    // Each level halves both sides, rounding up, until one node is left. 2 x 2 gives 4 + 1 = 5
    // nodes in 2 levels; 64 x 1 gives 64 + 32 + 16 + 8 + 4 + 2 + 1 = 127 nodes in 7.
    struct Case {
        u32 across, down;
        u64 nodes, levels;
    } cases[] = {{1, 1, 1, 1}, {2, 2, 5, 2}, {64, 1, 127, 7}};
    for (const Case& c : cases) {
        J2kTagTree* tree = J2kTagTreeCreate(&sizes.record, c.across, c.down);
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->nodeCount, c.nodes);
        EXPECT_EQ(tree->levelCount, c.levels);
        // An upper bound, not an exact size: 48 bytes for the record, 8 for each level, then the
        // nodes. For 64 x 1 that is 48 + 56 = 104 bytes plus 127 nodes.
        EXPECT_LE(sizes.last, 48 + 8 * c.levels + sizeof(J2kTagNode) * c.nodes) << c.across;
        J2kTagTreeRelease(&sizes.record, tree);
    }
}

TEST(J2kTagTree, InclusionAndFullValuesRoundTrip) {
    // Besides the single leaf, the shapes have sides that are not powers of two, where a level
    // rounds up: 17 x 9 goes to 9 x 5, 5 x 3, 3 x 2, 2 x 1 and 1 x 1.
    for (Grid g : {Grid{1, 1}, Grid{2, 3}, Grid{5, 4}, Grid{9, 1}, Grid{1, 7}, Grid{17, 9}}) {
        SCOPED_TRACE(testing::Message() << g.across << "x" << g.down);
        Memory memory;
        u32 n = g.across * g.down;
        std::vector<u32> first(n), planes(n);
        for (u32 i = 0; i < n; ++i) {
            // Stays in 0 to 4, so the five layers below include each leaf by the last one. Leaf 0
            // gets 3 and leaf 1 gets (7 + 3) % 5 = 0.
            first[i] = (i * 7 + 3) % 5;
            planes[i] = (i * 13 + 1) % 11;
        }
        J2kTagTree* inclusion = J2kTagTreeCreate(&memory.record, g.across, g.down);
        J2kTagTree* zero = J2kTagTreeCreate(&memory.record, g.across, g.down);
        ASSERT_TRUE(inclusion && zero);
        J2kTagTreeSetValues(inclusion, first.data());
        J2kTagTreeSetValues(zero, planes.data());
        // As packet headers do: each layer asks every leaf not yet included.
        std::vector<u8> bytes(4096);
        J2kBitWriter w;
        J2kBitWriterInit(&w, bytes.data(), u32(bytes.size()));
        std::vector<bool> in(n, false);
        for (u32 layer = 0; layer < 5; ++layer)
            for (u32 i = 0; i < n; ++i) {
                if (in[i]) continue;
                u32 x = i % g.across, y = i / g.across;
                // The threshold is one above the layer because the tree answers whether a value is
                // below it. Leaf 0 with value 3 is asked in layers 0 to 3, turns up included in
                // layer 3 and is skipped in layer 4.
                ASSERT_EQ(J2kTagTreeEncode(inclusion, &w, x, y, layer + 1), 0);
                if (first[i] <= layer) {
                    in[i] = true;
                    // A threshold of the value plus one writes enough bits for the reader to know
                    // the value exactly, not just a lower bound for it.
                    ASSERT_EQ(J2kTagTreeEncode(zero, &w, x, y, planes[i] + 1), 0);
                }
            }
        // Flushes the last partial byte; only then does w.length cover all the bits written.
        ASSERT_EQ(J2kBitWriterAlign(&w), 0);

        // The decoder uses the same two trees, so what the encoder left in them has to be cleared
        // first. The loops below must also visit layers and leaves in the encoder's order: a node
        // shared by several leaves has its bits written at the first leaf that needs them.
        J2kTagTreeReset(inclusion);
        J2kTagTreeReset(zero);
        Input input(std::vector<u8>(bytes.begin(), bytes.begin() + w.length));
        J2kSegmentRef run{0, w.length, 0};
        J2kByteRuns runs;
        J2kRunsInit(&runs, &input.record, &run, 1, ~u64(0));
        J2kHeaderBits bits;
        J2kHeaderBitsInit(&bits, &runs);
        std::fill(in.begin(), in.end(), false);
        for (u32 layer = 0; layer < 5; ++layer)
            for (u32 i = 0; i < n; ++i) {
                if (in[i]) continue;
                // Gives 1 when the leaf's value is below the threshold, 0 when it is not, and -1
                // on failure.
                i32 got = J2kTagTreeDecode(inclusion, &bits, i % g.across, i / g.across,
                                           layer + 1, ~0u);
                ASSERT_EQ(got, first[i] <= layer ? 1 : 0) << "leaf " << i << " layer " << layer;
                if (got == 1) {
                    in[i] = true;
                    EXPECT_EQ(J2kTagTreeValue(inclusion, i % g.across, i / g.across), first[i]);
                    // With the largest threshold the decoder goes on until the value itself is
                    // known, and 255 is the limit that stops a run of zeros.
                    ASSERT_EQ(
                        J2kTagTreeDecode(zero, &bits, i % g.across, i / g.across, ~0u, 255), 1);
                    EXPECT_EQ(J2kTagTreeValue(zero, i % g.across, i / g.across), planes[i]);
                }
            }
        EXPECT_TRUE(J2kHeaderBitsAlign(&bits));
        // Nothing may be left over: the decoder has used exactly the bytes the encoder produced.
        EXPECT_TRUE(J2kRunsEmpty(&runs));
        // Running out of bits, and a value beyond its limit, are failures.
        J2kTagTreeReset(zero);
        // After the reset the value has to be read from bits again, and the runs are already
        // empty.
        EXPECT_EQ(J2kTagTreeDecode(zero, &bits, 0, 0, ~0u, 255), -1);
        J2kTagTreeRelease(&memory.record, inclusion);
        J2kTagTreeRelease(&memory.record, zero);
        EXPECT_EQ(memory.live, 0u);
    }
}

TEST(J2kTagTree, ZeroRunBeyondTheLimitIsCorrupt) {
    Memory memory;
    J2kTagTree* tree = J2kTagTreeCreate(&memory.record, 1, 1);
    // 64 zero bytes are 512 zero bits, and in a tree of one node each of them raises the value by
    // one. The limit of 255 is thus passed well before the input ends, so the failure comes from
    // the limit and not from missing bits.
    Input input(std::vector<u8>(64, 0));
    J2kSegmentRef run{0, 64, 0};
    J2kByteRuns runs;
    J2kRunsInit(&runs, &input.record, &run, 1, ~u64(0));
    J2kHeaderBits bits;
    J2kHeaderBitsInit(&bits, &runs);
    EXPECT_EQ(J2kTagTreeDecode(tree, &bits, 0, 0, ~0u, 255), -1);
    J2kTagTreeRelease(&memory.record, tree);
}

TEST(J2kBitWriter, StuffsAfterFFAndReportsFullBuffers) {
    u8 buffer[3];
    J2kBitWriter w;
    J2kBitWriterInit(&w, buffer, 3);
    ASSERT_EQ(J2kBitWriterPutBits(&w, 0xFF, 8), 0);
    ASSERT_EQ(J2kBitWriterPutBits(&w, 0x7F, 7), 0);  // behind 0xFF only 7 bits fit
    EXPECT_EQ(w.length, 2u);
    EXPECT_EQ(buffer[0], 0xFF);
    EXPECT_EQ(buffer[1], 0x7F);
    // One more bit opens the third byte; aligning fills it up with zeros, which gives 0x80 and
    // leaves the buffer full.
    ASSERT_EQ(J2kBitWriterPutBits(&w, 1, 1), 0);
    ASSERT_EQ(J2kBitWriterAlign(&w), 0);
    EXPECT_EQ(buffer[2], 0x80);
    EXPECT_EQ(J2kBitWriterPut(&w, 1), -3);

    // Aligning behind a 0xFF needs a 0 byte; with no room it fails.
    u8 one[1];
    J2kBitWriterInit(&w, one, 1);
    ASSERT_EQ(J2kBitWriterPutBits(&w, 0xFF, 8), 0);
    EXPECT_EQ(J2kBitWriterAlign(&w), -19);
    // Filled with ones so that the 0 checked at the end must have been written by the align.
    u8 two[2] = {1, 1};
    J2kBitWriterInit(&w, two, 2);
    ASSERT_EQ(J2kBitWriterPutBits(&w, 0xFF, 8), 0);
    EXPECT_EQ(J2kBitWriterAlign(&w), 0);
    EXPECT_EQ(w.length, 2u);
    EXPECT_EQ(two[1], 0);
}

TEST(J2kHeaderBits, SevenBitsBehindFFAndAMarkerEndsTheHeader) {
    Input input({0xFF, 0x55, 0xFF, 0x90});
    J2kSegmentRef run{0, 4, 0};
    J2kByteRuns runs;
    J2kRunsInit(&runs, &input.record, &run, 1, ~u64(0));
    J2kHeaderBits bits;
    J2kHeaderBitsInit(&bits, &runs);
    u32 v;
    ASSERT_TRUE(J2kHeaderBitsRead(&bits, 8, &v));
    EXPECT_EQ(v, 0xFFu);
    // The top bit of the byte behind 0xFF is skipped. Taken as data, it would make these 7 bits
    // 0x2A instead of 0x55.
    ASSERT_TRUE(J2kHeaderBitsRead(&bits, 7, &v));
    EXPECT_EQ(v, 0x55u);
    ASSERT_TRUE(J2kHeaderBitsRead(&bits, 8, &v));
    EXPECT_EQ(v, 0xFFu);
    EXPECT_FALSE(J2kHeaderBitsRead(&bits, 1, &v));  // 0x90 behind 0xFF is a marker
    EXPECT_EQ(J2kHeaderBit(&bits), -1);
}

} // namespace

} // namespace tag_tree_test
