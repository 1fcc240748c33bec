/*
 * Tests the reference counts kept with heap blocks and the locked counters. Hold and Release wrap
 * AddRef and ReleaseRef with the kernel lock they need, and CountingDelete counts the blocks that
 * are really freed. The tests follow blocks from no reference through several holders to the last
 * release, and also cover foreign pointers, unpaired releases and several threads at once.
 */
#include "kernel/array.h"
#include "kernel/heap.h"
#include "kernel/kernel_lock.h"
#include "kernel/locked_counter.h"
#include "kernel/ref.h"
#include "tests/support/trace_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace ref_test {

namespace {

int gDeletes = 0;
void CountingDelete(void* p) {
    ++gDeletes;
    DeletePlainBlock(p);
}

// Takes the lock but does not give it back, because ReleaseRef does that itself. A guard here, as
// in Hold, would unlock a second time.
void Release(void* p, tDeleter deleter) {
    KernelLock();
    ReleaseRef(p, deleter);
}

void Hold(void* p) {
    tKernelLockGuard lock;
    AddRef(p);
}

} // namespace

TEST(Ref, OneHolderFreesAtItsRelease) {
    u32 start = HeapBytesInUse();
    void* p = MemAlloc(40);
    // A new block has no holder yet; the first Hold makes the count 1.
    EXPECT_EQ(ReferenceCount(p), 0);
    Hold(p);
    EXPECT_EQ(ReferenceCount(p), 1);
    gDeletes = 0;
    Release(p, CountingDelete);
    EXPECT_EQ(gDeletes, 1);
    EXPECT_EQ(HeapBytesInUse(), start);
}

TEST(Ref, ThreeHoldersFreeAtTheThirdReleaseOnly) {
    u32 start = HeapBytesInUse();
    void* p = MemAlloc(40);
    for (int i = 0; i < 3; ++i) Hold(p);
    gDeletes = 0;
    Release(p, CountingDelete);
    Release(p, CountingDelete);
    EXPECT_EQ(gDeletes, 0);
    EXPECT_EQ(ReferenceCount(p), 1);
    Release(p, CountingDelete);
    EXPECT_EQ(gDeletes, 1);
    EXPECT_EQ(HeapBytesInUse(), start);
}

TEST(Ref, PointersOutsideTheArenaPassThrough) {
    static int staticObject;
    int onStack = 0;
    gDeletes = 0;
    for (void* p : {static_cast<void*>(&staticObject), static_cast<void*>(&onStack),
                    static_cast<void*>(nullptr)}) {
        Hold(p);
        Release(p, CountingDelete);
        EXPECT_EQ(ReferenceCount(p), 0);
        EXPECT_EQ(HeapBlockSize(p), kOutsideBlockSize);
    }
    EXPECT_EQ(gDeletes, 0);
    // Shows that ReleaseRef gives the lock back even when the pointer is not a heap block and
    // there is nothing to release.
    EXPECT_EQ(KernelLockNesting(), 0);
}

TEST(Ref, ReleasingABlockWithoutReferencesIsReportedAndChangesNothing) {
    fftest::tTraceCapture trace;
    void* p = MemAlloc(16);
    gDeletes = 0;
    Release(p, CountingDelete);
    const std::vector<std::string> lines = trace.Lines();
    EXPECT_EQ(gDeletes, 0);
    EXPECT_EQ(static_cast<const i32*>(p)[-1], -1); // not 0, which would read as a count
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("holds no reference"), std::string::npos);
    // The refused release left the block usable, so a normal pair still frees it exactly once.
    Hold(p);
    Release(p, CountingDelete);
    EXPECT_EQ(gDeletes, 1);
}

TEST(Ref, BlockSizeIsTheChunkSize) {
    void* p = MemAlloc(100);
    // 100 bytes plus 8 of overhead is 108, rounded up to a multiple of 16: 112.
    EXPECT_EQ(HeapBlockSize(p), 112u);
    auto* counted = NewCountedArray<std::string>(3);
    // The counted array adds 16 bytes to its elements. With a 32-byte std::string that is 16 + 96
    // + 8 = 120, rounded up to 128.
    EXPECT_EQ(HeapBlockSize(counted), (16 + 3 * sizeof(std::string) + 8 + 15) & ~15u);
    MemFree(p);
    DestroyCountedArray(counted);
}

TEST(Ref, LockedCountersCountAndDoNotWrap) {
    u32 counter = 0;
    LockedIncrement(&counter);
    LockedIncrement(&counter);
    EXPECT_EQ(LockedDecrement(&counter), 1u);
    EXPECT_EQ(LockedDecrement(&counter), 0u);
    // A decrement at 0 stays at 0 instead of wrapping to 0xFFFFFFFF.
    EXPECT_EQ(LockedDecrement(&counter), 0u);
}

// Several threads take and drop references on shared blocks; each block goes exactly once,
// after the last of them.
TEST(Ref, CountsFromSeveralThreads) {
    SetKernelRunning();
    constexpr int kThreads = 6;
    constexpr int kRounds = 4000;
    u32 start = HeapBytesInUse();
    void* shared[4];
    for (void*& p : shared) {
        p = MemAlloc(32);
        // Keeps the count from reaching 0 while the threads run, so a deletion before the join
        // means that a count was lost.
        Hold(p); // the test's own reference
    }
    u32 counter = 0;
    gDeletes = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                // Neighbouring threads start on different blocks but soon meet: threads 0 and 4
                // both begin with shared[0].
                void* p = shared[(i + t) % 4];
                Hold(p);
                LockedIncrement(&counter);
                Release(p, CountingDelete);
            }
        });
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(counter, u32(kThreads * kRounds));
    for (void* p : shared) EXPECT_EQ(ReferenceCount(p), 1);
    EXPECT_EQ(gDeletes, 0);
    for (void* p : shared) Release(p, CountingDelete);
    EXPECT_EQ(gDeletes, 4);
    EXPECT_EQ(HeapBytesInUse(), start);
}

} // namespace ref_test
