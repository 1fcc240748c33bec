// The block cache: bucket order, eviction, the sweep of the heap's relief and the
// shrinking table; a device read through it.
#include "tests/support/flash_test_support.h"

#include "kernel/heap.h"
#include "tests/support/trace_capture.h"
#include "lib/serialize/byte_buffer_block.h"
#include "storage/flash/flash_cache.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// GetBlock hands back a counted reference, so the byte is read before the release and the block is
// given up on the path that found one. A miss also reads as 0, which is why the tests that use
// this store non-zero values.
u8 BlockByte(tCache& cache, u16 device, u32 file, u32 block) {
    u8* b = cache.GetBlock(device, file, block);
    if (!b) return 0;
    u8 v = b[0];
    lib::ReleaseCountedBlock(b);
    return v;
}

// Fills a whole block with one value, so its first byte identifies it. The buffer ends with this
// call, so a later read of the value depends on the cache having its own copy.
void Store(tCache& cache, u16 device, u32 file, u32 block, u8 value) {
    u8 data[512];
    std::memset(data, value, sizeof data);
    cache.SetBlock(device, file, block, 512, data);
}

// Blocks 0, 64, 128, ... all fall into bucket 0 of a 64-bucket table.
u32 InBucket0(u32 i) { return i * 64; }

TEST(FlashCache, BucketOrderEvictionAndKeys) {
    tCache cache;
    ASSERT_EQ(cache.BucketCount(), 64);
    // Blocks 0, 64, 128 and 192 carry the values 10 to 13 and fill bucket 0 to its limit of four.
    for (u32 i = 0; i < 4; ++i) Store(cache, 1, 0, InBucket0(i), u8(10 + i));
    EXPECT_EQ(cache.EntriesInBucket(0), 4);
    EXPECT_EQ(cache.KeyAt(0, 0), InBucket0(3)) << "most recent first";
    EXPECT_EQ(cache.KeyAt(0, 3), InBucket0(0));

    Store(cache, 1, 0, InBucket0(1), 99); // already cached: moves to the front, count kept
    EXPECT_EQ(cache.EntriesInBucket(0), 4);
    EXPECT_EQ(cache.KeyAt(0, 0), InBucket0(1));
    EXPECT_EQ(cache.KeyAt(0, 1), InBucket0(3));
    EXPECT_EQ(BlockByte(cache, 1, 0, InBucket0(1)), 99);

    Store(cache, 1, 0, InBucket0(4), 14); // a fifth block: the oldest (block 0) falls out
    EXPECT_EQ(cache.EntriesInBucket(0), 4);
    u32 missesBefore = cache.MissCount();
    EXPECT_EQ(cache.GetBlock(1, 0, InBucket0(0)), nullptr);
    EXPECT_EQ(cache.MissCount(), missesBefore + 1);
    // -1 means that no bucket is protected. It is put back after the misses so that they have no
    // effect on the steps that follow.
    cache.protectedBucket = -1;

    // The same block number of another device or another file is another block.
    EXPECT_EQ(cache.GetBlock(2, 0, InBucket0(4)), nullptr);
    EXPECT_EQ(cache.GetBlock(1, 7, InBucket0(4)), nullptr);
    cache.protectedBucket = -1;
    u32 hitsBefore = cache.HitCount();
    EXPECT_EQ(BlockByte(cache, 1, 0, InBucket0(4)), 14);
    EXPECT_EQ(cache.HitCount(), hitsBefore + 1);
    EXPECT_EQ(cache.protectedBucket, -1) << "a hit clears the protection";

    // Invalidate takes a byte offset, not a block number: 128 * 512 = 65536 leads back to block
    // 128 and so to bucket 0. All four entries go, though only one of them is block 128.
    cache.Invalidate(1, InBucket0(2) * 512); // the whole bucket goes
    EXPECT_EQ(cache.EntriesInBucket(0), 0);
}

TEST(FlashCache, SweepDropsTheOldestOfTheNextBucketAndSkipsProtected) {
    tCache cache;
    // Blocks 2 and 66 share bucket 2 and block 5 is alone in bucket 5. A sweep from 0 passes the
    // empty buckets 0 and 1, drops block 2 and stops with the position at 3, the bucket after the
    // one it took from.
    Store(cache, 0, 0, 2, 1);
    Store(cache, 0, 0, 2 + 64, 2);
    Store(cache, 0, 0, 5, 3);
    cache.sweepPosition = 0;
    ASSERT_TRUE(cache.FreeSomeMemory());
    EXPECT_EQ(cache.EntriesInBucket(2), 1);
    EXPECT_EQ(cache.KeyAt(2, 0), 2u + 64) << "the oldest entry left";
    EXPECT_EQ(cache.sweepPosition, 3);

    // The sweep goes on from 3, must pass bucket 5 and wraps to bucket 2, where it takes block 66.
    // Since a block was found, the table keeps its size.
    cache.protectedBucket = 5;
    ASSERT_TRUE(cache.FreeSomeMemory());
    EXPECT_EQ(cache.EntriesInBucket(5), 1) << "protected bucket skipped";
    EXPECT_EQ(cache.EntriesInBucket(2), 0) << "wrapped round to bucket 2";
    EXPECT_EQ(cache.BucketCount(), 64);

    // Only the protected bucket holds blocks: nothing dropped and no shrinking.
    EXPECT_FALSE(cache.FreeSomeMemory());
    EXPECT_EQ(cache.BucketCount(), 64);
    cache.protectedBucket = -1;
}

TEST(FlashCache, EmptyCacheHalvesDownToEightBuckets) {
    tCache cache;
    std::vector<i32> counts;
    while (cache.FreeSomeMemory()) counts.push_back(cache.BucketCount());
    // Each successful call on an empty cache halves the table once: 64 to 32, 16 and 8. The fourth
    // call returns false, which ends the loop, so the list holds three counts.
    EXPECT_EQ(counts, (std::vector<i32>{32, 16, 8}));
    EXPECT_FALSE(cache.FreeSomeMemory()) << "8 buckets and nothing cached";
    cache.Reset();
    EXPECT_EQ(cache.BucketCount(), 64);
}

TEST(FlashCache, NoTableIsTraced) {
    // Made before the cache so that it also catches what Initialize writes.
    fftest::tTraceCapture trace;
    tCache cache;
    cache.bucketBits = 30; // a table that the heap cannot give
    cache.Initialize();
    ASSERT_FALSE(cache.HasTable());
    EXPECT_EQ(cache.GetBlock(0, 0, 1), nullptr);
    Store(cache, 0, 0, 1, 1);
    EXPECT_TRUE(trace.Contains("xSlots==X_NULL in GetBlock"));
    EXPECT_TRUE(trace.Contains("xSlots==X_NULL in SetBlock"));
    EXPECT_TRUE(trace.Contains("tCache::Initialize (30)"));
}

TEST(FlashCache, ExhaustedHeapTakesBlocksBackFromTheCache) {
    // The heap's relief takes from this shared cache, so a local tCache would not show it.
    tCache& cache = BlockCache();
    cache.Reset();
    // 256 consecutive blocks spread over 64 buckets give four in each, so the cache is full and
    // nothing has been evicted yet.
    for (u32 b = 0; b < 256; ++b) Store(cache, 0, 0, b, u8(b));
    ASSERT_EQ(cache.CachedBlockCount(), 256);

    // Fill the arena until not even a small block is left.
    std::vector<void*> taken;
    // Halving the size after each failure fills ever smaller gaps, from 1 MiB down to 16 bytes.
    // Filling stops at the first block lost, because further allocations could go on succeeding by
    // draining the cache.
    for (size_t size = 1 << 20; size >= 16; size /= 2) {
        while (void* p = MemAlloc(size)) {
            taken.push_back(p);
            if (cache.CachedBlockCount() < 256) break; // the relief started: stop filling
        }
        // The break above leaves only the inner loop, so the same test is needed here to end the
        // outer one.
        if (cache.CachedBlockCount() < 256) break;
    }
    i32 before = cache.CachedBlockCount();
    void* p = MemAlloc(300);
    EXPECT_NE(p, nullptr) << "the cache gave memory back";
    EXPECT_LT(cache.CachedBlockCount(), 256);
    // Equality is allowed: the 300 bytes may fit in what the relief has already freed, and then no
    // further block has to go.
    EXPECT_LE(cache.CachedBlockCount(), before);
    if (p) MemFree(p);
    for (void* q : taken) MemFree(q);
    cache.Reset();
    EXPECT_EQ(HeapCheck(), nullptr);
}

TEST(FlashCache, DeviceReadThroughTheCacheFailsWhenAPartFails) {
    flashtest::tFakeDevice* device = new flashtest::tFakeDevice(0, 3);
    device->cached = true;
    device->AddFile("a.txt", flashtest::Pattern(2048, 1));
    tCache cache;
    u8* first = cache.ReadCached(*device, 0, 512);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first[0], flashtest::Pattern(2048, 1)[512]);
    lib::ReleaseCountedBlock(first);
    int reads = device->reads;
    u8* again = cache.ReadCached(*device, 0, 512);
    EXPECT_EQ(device->reads, reads) << "served from the cache";
    lib::ReleaseCountedBlock(again);

    device->failReads = true;
    // Offset 1024 is a block not read before. Offset 512 is already cached and would not need the
    // device, so it could not show the failure.
    EXPECT_EQ(cache.ReadCached(*device, 0, 1024), nullptr) << "no zero-filled success";
    DeleteDevice(device);
}

} // namespace
