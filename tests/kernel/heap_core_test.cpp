#include "heap_test_arena.h"

#include "tests/support/trace_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

i32 TagOf(const void* p) {
    i32 tag;
    std::memcpy(&tag, static_cast<const u8*>(p) - 4, 4);
    return tag;
}

using fftest::tTraceCapture;

} // namespace

TEST(HeapCore, BinIndexFollowsTheSizeClasses) {
    struct {
        u32 size, bin;
    } cases[] = {{16, 2},     {496, 62},    {511, 63},     {512, 64},     {2559, 95},
                 {2560, 96},  {10751, 111}, {10752, 112},  {43519, 120},  {43520, 120},
                 {174591, 124}, {174592, 124}, {698879, 126}, {698880, 126}, {0x7FFF0000, 126}};
    for (auto c : cases) EXPECT_EQ(tHeapCore::BinIndex(c.size), c.bin) << c.size;
    // Larger chunks never land in a lower bin (the bin search relies on it).
    for (u32 s = 16; s < (1u << 21); s += 16)
        ASSERT_LE(tHeapCore::BinIndex(s), tHeapCore::BinIndex(s + 16)) << s;
}

TEST(HeapCore, EveryBlockIsAlignedUsableAndDisjoint) {
    tTestArena arena(1 << 20);
    ASSERT_TRUE(arena.ok);
    std::vector<std::pair<u8*, size_t>> blocks;
    for (size_t n : {0, 1, 7, 8, 9, 15, 16, 24, 25, 100, 496, 504, 505, 1000, 4096, 70000}) {
        auto* p = static_cast<u8*>(arena.core.Allocate(n));
        ASSERT_NE(p, nullptr) << n;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << n;
        EXPECT_GE(arena.core.UsableSize(p), n);
        EXPECT_EQ(arena.core.UsableSize(p), arena.core.ChunkSize(p) - 8);
        EXPECT_EQ(TagOf(p), -1);
        std::memset(p, 0xA5, n);
        blocks.push_back({p, arena.core.UsableSize(p)});
    }
    std::sort(blocks.begin(), blocks.end());
    for (size_t i = 1; i < blocks.size(); ++i)
        EXPECT_LE(blocks[i - 1].first + blocks[i - 1].second, blocks[i].first);
    EXPECT_HEAP_CONSISTENT(arena.core);
}

TEST(HeapCore, ZeroBytesGiveTheMinimalChunk) {
    tTestArena arena(64 << 10);
    void* p = arena.core.Allocate(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(arena.core.ChunkSize(p), 16u);
    EXPECT_EQ(arena.core.UsableSize(p), 8u);
    EXPECT_EQ(arena.core.BytesInUse(), 16u);
}

// Frees three neighbours (a guard behind them keeps them off the top) in every order.
TEST(HeapCore, ThreeNeighboursCoalesceInEveryOrder) {
    int order[3] = {0, 1, 2};
    do {
        tTestArena arena(64 << 10);
        void* block[3];
        for (void*& b : block) b = arena.core.Allocate(100 + 200 * (&b - block));
        void* guard = arena.core.Allocate(32);
        u32 sum = 0;
        for (void* b : block) sum += arena.core.ChunkSize(b);
        for (int i : order) EXPECT_EQ(arena.core.Free(block[i]), tHeapCore::tFreeResult::kFreed);
        auto free = arena.FreeChunks();
        ASSERT_EQ(free.size(), 1u) << order[0] << order[1] << order[2];
        EXPECT_EQ(free[0].payload, block[0]);
        EXPECT_EQ(free[0].size, sum);
        EXPECT_HEAP_CONSISTENT(arena.core);
        // Freed into the top as well, once the guard goes.
        u32 topBefore = arena.core.TopSize();
        arena.core.Free(guard);
        EXPECT_TRUE(arena.FreeChunks().empty());
        EXPECT_EQ(arena.core.TopSize(), topBefore + sum + 32 + 16);
        EXPECT_HEAP_CONSISTENT(arena.core);
    } while (std::next_permutation(order, order + 3));
}

TEST(HeapCore, BytesInUseReturnAndThePeakStays) {
    tTestArena arena(256 << 10);
    u32 start = arena.core.BytesInUse();
    void* a = arena.core.Allocate(1000);
    void* b = arena.core.Allocate(5000);
    u32 high = arena.core.BytesInUse();
    EXPECT_EQ(high, start + tHeapCore::RequestToChunk(1000) + tHeapCore::RequestToChunk(5000));
    arena.core.Free(a);
    arena.core.Free(b);
    EXPECT_EQ(arena.core.BytesInUse(), start);
    EXPECT_EQ(arena.core.PeakBytesInUse(), high);
    EXPECT_GE(arena.core.CommittedPeak(), arena.core.CommittedBytes());
}

TEST(HeapCore, FitSlackFindsTheExactBinChunkThenTheTop) {
    tTestArena arena(256 << 10);
    // Nothing free yet: the top serves.
    i32 top = i32(arena.core.TopSize());
    EXPECT_EQ(arena.core.FitSlack(100), top - i32(tHeapCore::RequestToChunk(100)));
    EXPECT_LT(arena.core.FitSlack(200000), 0); // needs more of the buffer committed
    EXPECT_EQ(arena.core.FitSlack(size_t(1) << 40), INT32_MIN);

    void* exact = arena.core.Allocate(100);
    void* guard = arena.core.Allocate(16);
    arena.core.Free(exact);
    for (size_t n : {100, 98, 104}) {
        i32 slack = arena.core.FitSlack(n);
        EXPECT_GE(slack, 0) << n;
        EXPECT_LE(slack, 15) << n;
    }
    // A larger request is not served by that chunk; the top answers again.
    EXPECT_EQ(arena.core.FitSlack(300),
              i32(arena.core.TopSize()) - i32(tHeapCore::RequestToChunk(300)));
    // And the allocation really takes the chunk the slack was computed for.
    EXPECT_EQ(arena.core.Allocate(100), exact);
    (void)guard;
}

TEST(HeapCore, FitSlackOfALargeChunkFoundThroughTheBitmap) {
    tTestArena arena(512 << 10);
    void* big = arena.core.Allocate(20000);
    void* guard = arena.core.Allocate(16);
    u32 bigSize = arena.core.ChunkSize(big);
    arena.core.Free(big);
    EXPECT_EQ(arena.core.FitSlack(3000), i32(bigSize - tHeapCore::RequestToChunk(3000)));
    (void)guard;
}

TEST(HeapCore, ReallocateInPlaceAndMoved) {
    tTestArena arena(256 << 10);
    auto* p = static_cast<u8*>(arena.core.Allocate(40));
    for (int i = 0; i < 40; ++i) p[i] = u8(i);
    std::memcpy(p - 4, "\x05\x00\x00\x00", 4); // a tag that must travel with the block

    // Grows into the top in place.
    EXPECT_EQ(arena.core.Reallocate(p, 3000), p);
    // Shrinks in place, the tail goes back to the top.
    u32 top = arena.core.TopSize();
    EXPECT_EQ(arena.core.Reallocate(p, 100), p);
    EXPECT_GT(arena.core.TopSize(), top);

    // Grows into a free chunk behind it.
    auto* behind = static_cast<u8*>(arena.core.Allocate(500));
    void* guard = arena.core.Allocate(16);
    arena.core.Free(behind);
    EXPECT_EQ(arena.core.Reallocate(p, 400), p);
    EXPECT_HEAP_CONSISTENT(arena.core);

    // No room behind: moves, keeps contents and tag, frees the old block.
    auto* q = static_cast<u8*>(arena.core.Reallocate(p, 2000));
    ASSERT_NE(q, nullptr);
    EXPECT_NE(q, p);
    for (int i = 0; i < 40; ++i) ASSERT_EQ(q[i], u8(i));
    EXPECT_EQ(TagOf(q), 5);
    EXPECT_FALSE(arena.core.IsBlockInUse(p));
    EXPECT_HEAP_CONSISTENT(arena.core);

    // A move that cannot be served returns null and keeps the block.
    void* guard2 = arena.core.Allocate(16);
    EXPECT_EQ(arena.core.Reallocate(q, arena.core.Capacity() - 100), nullptr);
    EXPECT_EQ(arena.core.Reallocate(q, 400000), nullptr);
    EXPECT_TRUE(arena.core.IsBlockInUse(q));
    EXPECT_EQ(q[39], 39);
    EXPECT_EQ(TagOf(q), 5);
    EXPECT_HEAP_CONSISTENT(arena.core);
    (void)guard2;
    EXPECT_EQ(arena.core.Reallocate(nullptr, 10) != nullptr, true);
    (void)guard;
}

TEST(HeapCore, SizesThatWouldWrapAreRefused) {
    tTestArena arena(64 << 10);
    tTraceCapture trace;
    for (size_t n : {SIZE_MAX, SIZE_MAX - 3, SIZE_MAX - 11, size_t(0xFFFFFFFF), size_t(0xFFFFFFF8),
                     arena.core.Capacity() + 1})
        EXPECT_EQ(arena.core.Allocate(n), nullptr) << n;
    EXPECT_EQ(arena.core.AllocateZeroed(SIZE_MAX / 2, 3), nullptr);
    EXPECT_EQ(arena.core.AllocateZeroed(size_t(1) << 32, size_t(1) << 32), nullptr);
    EXPECT_EQ(arena.core.AllocateZeroed(0x10000, 0x10001), nullptr); // wraps in 32 bits
    void* p = arena.core.Allocate(8);
    EXPECT_EQ(arena.core.Reallocate(p, SIZE_MAX - 4), nullptr);
    EXPECT_TRUE(arena.core.IsBlockInUse(p));
    EXPECT_EQ(arena.core.BytesInUse(), 16u);
    EXPECT_FALSE(trace.Lines().empty());
    EXPECT_EQ(trace.Lines()[0], "Malloc failure...");
}

TEST(HeapCore, ZeroedAllocationIsZero) {
    tTestArena arena(64 << 10);
    auto* dirty = static_cast<u8*>(arena.core.Allocate(300));
    std::memset(dirty, 0xFF, 300);
    void* guard = arena.core.Allocate(16);
    arena.core.Free(dirty);
    auto* p = static_cast<u8*>(arena.core.AllocateZeroed(30, 10));
    ASSERT_EQ(p, dirty); // the same space, so the zeroing is really tested
    for (int i = 0; i < 300; ++i) ASSERT_EQ(p[i], 0) << i;
    (void)guard;
}

TEST(HeapCore, BadFreesAreRefusedAndChangeNothing) {
    tTestArena arena(64 << 10);
    int onStack = 0;
    void* a = arena.core.Allocate(64);
    void* b = arena.core.Allocate(64);
    void* c = arena.core.Allocate(64);
    void* d = arena.core.Allocate(64);
    std::memset(a, 0, 64);
    EXPECT_EQ(arena.core.Free(&onStack), tHeapCore::tFreeResult::kOutside);
    EXPECT_EQ(arena.core.Free(static_cast<u8*>(a) + 16), tHeapCore::tFreeResult::kNotInUse);
    EXPECT_EQ(arena.core.Free(static_cast<u8*>(a) + 4), tHeapCore::tFreeResult::kNotInUse);

    EXPECT_EQ(arena.core.Free(b), tHeapCore::tFreeResult::kFreed);
    EXPECT_EQ(arena.core.Free(b), tHeapCore::tFreeResult::kNotInUse); // plain double free
    EXPECT_EQ(arena.core.Free(c), tHeapCore::tFreeResult::kFreed);     // c joins b
    EXPECT_EQ(arena.core.Free(c), tHeapCore::tFreeResult::kNotInUse);
    EXPECT_EQ(arena.core.Free(d), tHeapCore::tFreeResult::kFreed);     // all join the top
    EXPECT_EQ(arena.core.Free(d), tHeapCore::tFreeResult::kNotInUse);
    EXPECT_EQ(arena.core.Free(b), tHeapCore::tFreeResult::kNotInUse);
    EXPECT_EQ(arena.core.Reallocate(c, 10), nullptr);
    EXPECT_EQ(arena.core.BytesInUse(), arena.core.ChunkSize(a));
    EXPECT_HEAP_CONSISTENT(arena.core);
}

TEST(HeapCore, ExhaustionFailsCleanlyAndRecovers) {
    tTestArena arena(200 << 10);
    tTraceCapture trace;
    std::vector<void*> held;
    while (void* p = arena.core.Allocate(3000)) held.push_back(p);
    EXPECT_GT(held.size(), 50u);
    EXPECT_EQ(trace.Lines().back(), "Malloc failure...");
    EXPECT_LE(arena.core.CommittedBytes(), arena.core.Capacity());
    // Small requests still find the end of the top.
    while (void* p = arena.core.Allocate(8)) held.push_back(p);
    EXPECT_HEAP_CONSISTENT(arena.core);
    u32 top = arena.core.TopSize();
    EXPECT_LT(top, 16u + tHeapCore::RequestToChunk(8));
    for (size_t i = 0; i < held.size(); i += 2) arena.core.Free(held[i]);
    for (size_t i = 1; i < held.size(); i += 2) arena.core.Free(held[i]);
    EXPECT_EQ(arena.core.BytesInUse(), 0u);
    EXPECT_TRUE(arena.FreeChunks().empty());
    EXPECT_HEAP_CONSISTENT(arena.core);
}

// The rest of a split chunk serves the next small requests, and freeing next to it keeps
// it as the last remainder.
TEST(HeapCore, LastRemainderServesAndGrows) {
    tTestArena arena(256 << 10);
    void* big = arena.core.Allocate(10000);
    void* guard = arena.core.Allocate(16);
    arena.core.Free(big);
    void* first = arena.core.Allocate(100); // splits the freed chunk
    EXPECT_EQ(first, big);
    void* second = arena.core.Allocate(200); // from the last remainder, right behind
    EXPECT_EQ(static_cast<u8*>(second),
              static_cast<u8*>(first) + tHeapCore::RequestToChunk(100));
    arena.core.Free(second); // joins the remainder behind it
    EXPECT_EQ(arena.core.Allocate(200), second);
    EXPECT_HEAP_CONSISTENT(arena.core);
    (void)guard;
}

TEST(HeapCore, LargeBinsServeBestFitFromTheSmallest) {
    tTestArena arena(1 << 20);
    // Chunks of 1024, 1040 and 1056 bytes share bin 72; a request that fits 1040 exactly
    // takes that one whole.
    std::vector<void*> blocks;
    for (size_t n : {1056 - 8, 1024 - 8, 1040 - 8}) {
        blocks.push_back(arena.core.Allocate(n));
        arena.core.Allocate(16); // guards
    }
    for (void* b : blocks) arena.core.Free(b);
    EXPECT_HEAP_CONSISTENT(arena.core);
    EXPECT_EQ(arena.core.Allocate(1030), blocks[2]);
    EXPECT_EQ(arena.core.Allocate(1000), blocks[1]);
}
