// The firmware heap's public calls over the real 12 MB arena.
#include "kernel/heap.h"
#include "tests/support/trace_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace heap_test {

namespace {

using fftest::tTraceCapture;

// Compared whole with captured trace lines further down, so the wording has to match the heap's
// text character for character.
const char* const kAskCache = "malloc failure --> Flash.Cache.FreeSomeMemory()";
const char* const kGiveUp = "malloc failure --> returning 0!!";

// Blocks the relief hook may give back, one per call.
std::vector<void*>* gReleasable = nullptr;
// Counts calls that find nothing to free as well; each test that checks it sets it to zero first.
int gHookCalls = 0;
// Runs inside a failing MemAlloc and calls MemFree from there, so the heap must be in a usable
// state when it calls the hook. True means one block was freed and a retry is worthwhile; false
// ends the retries.
bool FreeOneHeldBlock() {
    ++gHookCalls;
    if (!gReleasable || gReleasable->empty()) return false;
    MemFree(gReleasable->back());
    gReleasable->pop_back();
    return true;
}

} // namespace

TEST(Heap, BlocksAreAlignedAndCarryAFreshReferenceWord) {
    const u8* base = nullptr;
    const u8* end = nullptr;
    void* zero = MemAlloc(0);
    ASSERT_NE(zero, nullptr);
    HeapArenaBounds(&base, &end);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(end - base, ptrdiff_t(kHeapArenaBytes));
    EXPECT_TRUE(IsInHeapArena(zero));
    // A request for zero bytes still yields a block of its own, with 8 usable bytes, and it has to
    // be freed like the others.
    EXPECT_EQ(MemUsableSize(zero), 8u);
    for (size_t n : {size_t(1), size_t(13), size_t(100), size_t(5000), size_t(300000)}) {
        auto* p = static_cast<u8*>(MemAlloc(n));
        auto* raw = static_cast<u8*>(ArenaAlloc(n));
        ASSERT_NE(p, nullptr);
        ASSERT_NE(raw, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(raw) % 16, 0u);
        // The 32-bit word just before a MemAlloc payload is the reference word, and -1 marks a
        // fresh block. The raw block isn't tested for it.
        EXPECT_EQ(reinterpret_cast<const i32*>(p)[-1], -1);
        EXPECT_GE(MemUsableSize(p), n);
        // Both blocks are filled to their full requested size, so a payload that overlapped heap
        // bookkeeping would show in the HeapCheck at the end.
        std::memset(p, 1, n);
        std::memset(raw, 2, n);
        MemFree(p);
        ArenaFree(raw);
    }
    MemFree(zero);
    // The address of a local variable lies on the stack, which makes it a handy address outside
    // the arena.
    EXPECT_FALSE(IsInHeapArena(&base));
    EXPECT_EQ(HeapCheck(), nullptr);
}

TEST(Heap, BytesInUseReturnAndThePeakIsKept) {
    u32 start = HeapBytesInUse();
    void* a = MemAlloc(10000);
    void* b = ArenaCalloc(100, 30);
    u32 high = HeapBytesInUse();
    // The payloads are 10000 + 100 * 30 = 13000 bytes; the count is strictly higher because it
    // includes the overhead of the blocks.
    EXPECT_GT(high, start + 13000);
    EXPECT_GE(HeapPeakBytesInUse(), high);
    EXPECT_GE(HeapReserveBytes(), high);
    EXPECT_EQ(HeapReservePeak(), HeapReserveBytes()); // the reserve never shrinks
    MemFree(a);
    ArenaFree(b);
    EXPECT_EQ(HeapBytesInUse(), start);
    EXPECT_GE(HeapPeakBytesInUse(), high);
}

TEST(Heap, BadFreesAreReportedAndIgnored) {
    tTraceCapture trace;
    static int notOnTheHeap;
    u32 start = HeapBytesInUse();
    MemFree(nullptr);
    ArenaFree(nullptr);
    // The two null frees above leave one such line between them, and it takes index 0 in the list
    // checked below.
    EXPECT_EQ(trace.CountOf("Null pointer delete."), 1);

    MemFree(&notOnTheHeap);
    void* p = MemAlloc(64);
    // Stays in use across the repeated frees, so a bad free that was carried out after all would
    // show in the byte count or in HeapCheck.
    void* guard = MemAlloc(64);
    MemFree(p);
    MemFree(p);
    ArenaFree(p);
    EXPECT_EQ(ArenaRealloc(p, 10), nullptr);
    ASSERT_EQ(trace.Lines().size(), 5u);
    EXPECT_NE(trace.Lines()[1].find("is not in the heap arena - ignored"), std::string::npos);
    EXPECT_NE(trace.Lines()[2].find("MemFree"), std::string::npos);
    EXPECT_NE(trace.Lines()[2].find("is not a block in use - ignored"), std::string::npos);
    EXPECT_NE(trace.Lines()[3].find("ArenaFree"), std::string::npos);
    EXPECT_NE(trace.Lines()[4].find("ArenaRealloc"), std::string::npos);
    MemFree(guard);
    EXPECT_EQ(HeapBytesInUse(), start);
    EXPECT_EQ(HeapCheck(), nullptr);
}

TEST(Heap, HugeRequestsReturnNullWithoutAskingTheCache) {
    tTraceCapture trace;
    gHookCalls = 0;
    SetFreeSomeMemoryHook(FreeOneHeldBlock);
    EXPECT_EQ(MemAlloc(SIZE_MAX), nullptr);
    // With the 4-byte reference word added, this size would wrap around to exactly 0 and look like
    // a tiny request.
    EXPECT_EQ(MemAlloc(SIZE_MAX - 3), nullptr);
    EXPECT_EQ(MemAlloc(0xFFFFFFFC), nullptr);
    EXPECT_EQ(ArenaAlloc(SIZE_MAX - 11), nullptr);
    // The product is 2^32 + 65536; cut to 32 bits it would pass as a request for 64 KB. The next
    // call overflows size_t itself.
    EXPECT_EQ(ArenaCalloc(0x10000, 0x10001), nullptr);
    EXPECT_EQ(ArenaCalloc(SIZE_MAX / 2, 4), nullptr);
    SetFreeSomeMemoryHook(nullptr);
    EXPECT_EQ(gHookCalls, 0);
    // Six requests fail, but three lines are expected, as many as there are MemAlloc calls.
    EXPECT_EQ(trace.CountOf(kGiveUp), 3);
}

TEST(Heap, ExhaustionAsksTheCacheWhileItFreesThenGivesUp) {
    constexpr size_t kBlock = 1 << 20;
    std::vector<void*> held;
    std::vector<void*> releasable;
    u32 start = HeapBytesInUse();
    {
        // Without a relief hook the first failure gives up at once.
        tTraceCapture trace;
        while (void* p = MemAlloc(kBlock)) held.push_back(p);
        // The steps below take the last two blocks out of the list, so it must not be short.
        ASSERT_GE(held.size(), 8u);
        ASSERT_EQ(trace.Lines().size(), 3u);
        EXPECT_EQ(trace.Lines()[0], "Malloc failure...");
        EXPECT_EQ(trace.Lines()[1], kAskCache);
        EXPECT_EQ(trace.Lines()[2], kGiveUp);
    }
    // The last two big blocks are next to each other; small blocks use up the rest.
    releasable.push_back(held[held.size() - 2]);
    releasable.push_back(held[held.size() - 1]);
    // The two blocks now belong to the hook; left in this list they would be freed a second time
    // at the end.
    held.resize(held.size() - 2);
    // Going from 4096 down to 16 bytes fills the gaps until even a tiny request fails, so the next
    // big one can succeed only through the hook.
    for (size_t n : {4096, 16})
        while (void* p = MemAlloc(n)) held.push_back(p);
    // The cache frees one block per call; the allocation is retried after each and
    // succeeds once both are gone.
    gReleasable = &releasable;
    gHookCalls = 0;
    SetFreeSomeMemoryHook(FreeOneHeldBlock);
    {
        tTraceCapture trace;
        // 1.5 MB fits in neither of the 1 MB blocks. After the first hook call the retry still
        // fails; after the second the two neighbours have merged and it succeeds.
        void* big = MemAlloc(kBlock + kBlock / 2);
        EXPECT_NE(big, nullptr);
        EXPECT_EQ(gHookCalls, 2);
        EXPECT_EQ(trace.CountOf(kAskCache), 2);
        EXPECT_EQ(trace.CountOf(kGiveUp), 0);
        held.push_back(big);
    }
    {
        // Nothing left to free: asked once, then null.
        tTraceCapture trace;
        gHookCalls = 0;
        EXPECT_EQ(MemAlloc(2 * kBlock), nullptr);
        EXPECT_EQ(gHookCalls, 1);
        ASSERT_EQ(trace.Lines().size(), 3u);
        EXPECT_EQ(trace.Lines()[2], kGiveUp);
    }
    SetFreeSomeMemoryHook(nullptr);
    // Cleared because it points at a local vector that dies with this test.
    gReleasable = nullptr;
    for (void* p : held) MemFree(p);
    EXPECT_EQ(HeapBytesInUse(), start);
    EXPECT_EQ(HeapCheck(), nullptr);
}

TEST(Heap, RawReallocationAndFitSlack) {
    void* before = ArenaAlloc(16);
    auto* p = static_cast<u8*>(ArenaRealloc(nullptr, 24));
    ASSERT_NE(p, nullptr);
    std::memset(p, 7, 24);
    void* guard = ArenaAlloc(16);
    // With the guard in use behind it, the block has to move to grow, and its 24 bytes must be
    // copied along.
    auto* q = static_cast<u8*>(ArenaRealloc(p, 4000));
    ASSERT_NE(q, nullptr);
    for (int i = 0; i < 24; ++i) ASSERT_EQ(q[i], 7);
    // The freed 24-byte block is an exact small-bin fit now.
    i32 slack = HeapFitSlack(24);
    EXPECT_GE(slack, 0);
    // Slack stays below 16, the alignment step of the payloads.
    EXPECT_LE(slack, 15);
    EXPECT_EQ(ArenaAlloc(24), p);
    // This frees the block just handed out at the same address; the earlier one was already freed
    // by the reallocation.
    ArenaFree(p);
    ArenaFree(q);
    ArenaFree(guard);
    ArenaFree(before);
}

} // namespace heap_test
