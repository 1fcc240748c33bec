/*
 * Keeps copies of 512-byte device blocks in a hash table that also serves as the heap's reserve.
 * ReadCached asks GetBlock first; on a miss it reads from the device and hands the parts to
 * SetBlock, which copies each into the bucket its block number selects. Blocks are reference
 * counted, so the table can drop one while a reader still holds it. A failing allocation reaches
 * FreeSomeMemory through the hook that BuildBlockCache installs, and this may drop entries or
 * replace the table. Code that allocates therefore has to test table_ again under the kernel lock
 * before using it.
 */
#include "storage/flash/flash_cache.h"

#include "kernel/global_object.h"
#include "storage/storage_globals.h"

#include "kernel/heap.h"
#include "kernel/kernel_lock.h"
#include "kernel/trace.h"
#include "lib/serialize/byte_buffer_block.h"
#include "storage/flash/device.h"

#include <cstring>
#include <new>

tCache::tCache() { Initialize(); }

tCache::~tCache() { ReleaseTable(); }

void tCache::ReleaseTable() {
    tKernelLockGuard lock;
    tCacheBucket* old = table_;
    if (!old) return;
    i32 buckets = 1 << tableBits_; // the size it was made with, not the size asked for next
    // Cleared before the blocks are released, so that code entered meanwhile finds no table
    // instead of a half-emptied one.
    table_ = nullptr;
    for (i32 b = 0; b < buckets; ++b) {
        // Gives up only the table's own reference; a block that a reader still holds lives on
        // until that reader releases it.
        for (i32 i = 0; i < old[b].count; ++i) lib::ReleaseCountedBlock(old[b].entries[i].block);
        old[b].count = 0;
    }
    MemFree(old);
}

// Returns false without touching table_ when bucketBits lies outside 3 to 20 or the heap has no
// room. The heap block is raw memory, so each bucket is constructed in place before the table is
// published. tableBits_ changes together with table_, because BucketOf derives its mask from it.
bool tCache::AllocateTable() {
    if (bucketBits < kMinimumBits || bucketBits > 20) return false;
    size_t bytes = sizeof(tCacheBucket) << bucketBits;
    void* block = MemAlloc(bytes);
    if (!block) return false;
    auto* buckets = static_cast<tCacheBucket*>(block);
    for (i32 b = 0; b < (1 << bucketBits); ++b) ::new (static_cast<void*>(buckets + b)) tCacheBucket;
    tKernelLockGuard lock;
    table_ = buckets;
    tableBits_ = bucketBits;
    return true;
}

void tCache::Initialize() {
    DbgPrintf("tCache::Initialize (%i)", bucketBits);
    // The old table goes first so that its memory is available to the new one; the cached blocks
    // are lost even if the allocation then fails.
    ReleaseTable();
    AllocateTable();
}

void tCache::Reset() {
    // A table that already has the default size keeps its contents; the loop below acts only when
    // there is no table.
    if (bucketBits != kDefaultBits) {
        bucketBits = kDefaultBits;
        Initialize();
    }
    while (!table_ && bucketBits >= kMinimumBits + 1) {
        --bucketBits;
        Initialize();
    }
}

u8* tCache::GetBlock(u16 deviceId, u32 file, u32 blockNumber) {
    tKernelLockGuard lock;
    if (!table_) {
        DbgPrintf("xSlots==X_NULL in GetBlock");
        return nullptr;
    }
    i32 b = BucketOf(blockNumber);
    // Stays set after a miss, so that the allocation in the following SetBlock cannot take entries
    // from this bucket. A hit clears it.
    protectedBucket = i16(b);
    tCacheBucket& bucket = table_[b];
    u32 tag = Tag(deviceId, file);
    for (i32 i = 0; i < bucket.count; ++i) {
        tCacheEntry& e = bucket.entries[i];
        // A hit does not move the entry, so age within a bucket counts from when a block was
        // stored, not from when it was last read.
        if (e.key == blockNumber && e.tag == tag) {
            ++hits_;
            protectedBucket = -1;
            // The caller's reference is taken under the lock; otherwise the heap's relief could
            // free the block before the caller holds it.
            lib::RetainCountedBlock(e.block);
            return e.block;
        }
    }
    ++misses_;
    return nullptr;
}

void tCache::SetBlock(u16 deviceId, u32 file, u32 blockNumber, u32 length, const u8* data) {
    if (!table_) {
        DbgPrintf("xSlots==X_NULL in SetBlock");
        return;
    }
    u8* copy = GetBuffer(); // may run FreeSomeMemory; the protected bucket stays untouched
    if (!copy) return;
    if (length > kCacheBlockBytes) length = kCacheBlockBytes;
    std::memcpy(copy, data, length);
    // The tail is zeroed so that a short block never carries leftover heap bytes.
    if (length < kCacheBlockBytes) std::memset(copy + length, 0, kCacheBlockBytes - length);

    tKernelLockGuard lock;
    if (!table_) { // the relief shrank the table meanwhile
        lib::ReleaseCountedBlock(copy);
        return;
    }
    i32 b = BucketOf(blockNumber);
    protectedBucket = i16(b);
    tCacheBucket& bucket = table_[b];
    u32 tag = Tag(deviceId, file);
    // place becomes the slot to fill: the index of the same block if present, the last slot of a
    // full bucket, or the first free one.
    i32 place = bucket.count;
    for (i32 i = 0; i < bucket.count; ++i) {
        if (bucket.entries[i].key == blockNumber && bucket.entries[i].tag == tag) {
            place = i;
            break;
        }
    }
    u8* dropped = nullptr;
    if (place < bucket.count) {
        dropped = bucket.entries[place].block; // the old copy of the same block
    } else if (bucket.count == i32(kCacheBucketEntries)) {
        place = bucket.count - 1;
        dropped = bucket.entries[place].block; // the oldest falls out
    } else {
        ++bucket.count;
    }
    // Moves the newer entries down by one to free slot 0. If the same block sat at index 2,
    // entries 0 and 1 move to 1 and 2, and index 3 stays as it is.
    for (i32 i = place; i > 0; --i) bucket.entries[i] = bucket.entries[i - 1];
    bucket.entries[0] = tCacheEntry{blockNumber, tag, copy};
    protectedBucket = -1;
    if (dropped) lib::ReleaseCountedBlock(dropped);
}

void tCache::Invalidate(u16, u32 byteAddress) {
    tKernelLockGuard lock;
    if (!table_) return;
    // With 64 buckets, byte address 33280 is block 65 and empties bucket 1, which also holds
    // blocks 1 and 129 if they are cached.
    tCacheBucket& bucket = table_[BucketOf(byteAddress >> 9)];
    i32 n = bucket.count;
    bucket.count = 0;
    for (i32 i = 0; i < n; ++i) {
        u8* block = bucket.entries[i].block;
        bucket.entries[i].block = nullptr;
        lib::ReleaseCountedBlock(block);
    }
}

u8* tCache::ReadCached(tDevice& device, u16 handle, u32 position) {
    u32 blockNumber = position >> 9;
    if (u8* hit = GetBlock(device.deviceNumber, handle, blockNumber)) return hit;

    // A miss: read the device block(s) that hold this 512-byte block and keep every
    // 512-byte part of them.
    u32 deviceBlock = device.blockSize ? device.blockSize : kCacheBlockBytes;
    u32 span = deviceBlock < kCacheBlockBytes ? kCacheBlockBytes : deviceBlock;
    // Rounds down to the start of the device block. With 2048-byte device blocks, position 2560
    // gives start 2048; blocks 4 to 7 are stored and block 5 is returned.
    u32 start = position - position % span;
    u8* wanted = nullptr;
    for (u32 at = start; at < start + span; at += deviceBlock) {
        const u8* data = device.ReadBlock(handle, at);
        if (!data) {
            protectedBucket = -1;
            lib::ReleaseCountedBlock(wanted);
            return nullptr; // a part that cannot be read fails the read
        }
        for (u32 part = 0; part < deviceBlock; part += kCacheBlockBytes) {
            u32 partPosition = at + part;
            u32 bytes = deviceBlock - part < kCacheBlockBytes ? deviceBlock - part : kCacheBlockBytes;
            SetBlock(device.deviceNumber, handle, partPosition >> 9, bytes, data + part);
            if ((partPosition >> 9) == blockNumber && !wanted) {
                // The caller gets a copy of its own, since the stored one may have failed to
                // allocate or may be dropped by a later allocation.
                wanted = GetBuffer();
                if (wanted) {
                    std::memcpy(wanted, data + part, bytes);
                    if (bytes < kCacheBlockBytes) std::memset(wanted + bytes, 0, kCacheBlockBytes - bytes);
                }
            }
        }
    }
    // SetBlock leaves the protection in place when it gets no buffer, so it is lifted here as
    // well.
    protectedBucket = -1;
    return wanted;
}

u8* tCache::GetBuffer() { return lib::NewCountedBlock(kCacheBlockBytes); }

bool tCache::FreeSomeMemory() {
    tKernelLockGuard lock;
    // relieving_ stops recursion: the smaller table allocated below may itself fail and call the
    // hook again.
    if (!table_ || relieving_) return false;
    relieving_ = true;
    i32 buckets = 1 << tableBits_;
    bool freed = false;
    for (i32 looked = 0; looked < buckets; ++looked) {
        i32 b = sweepPosition;
        // The sweep resumes where the last call stopped, so successive calls spread the loss over
        // the buckets instead of draining the first one.
        sweepPosition = (sweepPosition + 1) % buckets;
        if (b == protectedBucket || b == secondProtectedBucket) continue;
        tCacheBucket& bucket = table_[b];
        if (bucket.count > 0) {
            --bucket.count;
            u8* block = bucket.entries[bucket.count].block;
            bucket.entries[bucket.count].block = nullptr;
            lib::ReleaseCountedBlock(block);
            freed = true;
            break;
        }
    }
    // Reached when no unprotected bucket had an entry to give. Halving the table moves every
    // block's bucket, so it waits until no GetBlock or SetBlock has a bucket protected.
    if (!freed && protectedBucket == -1 && bucketBits > kMinimumBits) {
        --bucketBits;
        Initialize();
        while (!table_ && bucketBits >= kMinimumBits + 1) {
            --bucketBits;
            Initialize();
        }
        sweepPosition = 0;
        freed = true;
    }
    relieving_ = false;
    return freed;
}

i32 tCache::EntriesInBucket(i32 bucket) const {
    tKernelLockGuard lock;
    return table_ && bucket >= 0 && bucket < (1 << tableBits_) ? table_[bucket].count : 0;
}

i32 tCache::CachedBlockCount() const {
    tKernelLockGuard lock;
    if (!table_) return 0;
    i32 n = 0;
    for (i32 b = 0; b < (1 << tableBits_); ++b) n += table_[b].count;
    return n;
}

u32 tCache::KeyAt(i32 bucket, i32 i) const {
    tKernelLockGuard lock;
    if (!table_ || bucket < 0 || bucket >= (1 << tableBits_) || i < 0 || i >= table_[bucket].count)
        return 0xFFFFFFFF;
    return table_[bucket].entries[i].key;
}

namespace {
constinit tCache* gReliefCache = nullptr;
bool CacheRelief() { return gReliefCache && gReliefCache->FreeSomeMemory(); }
} // namespace

void InstallCacheAsHeapRelief(tCache* cache) {
    {
        tKernelLockGuard lock;
        gReliefCache = cache;
    }
    SetFreeSomeMemoryHook(cache ? &CacheRelief : nullptr);
}

namespace {
constinit tGlobal<tCache> gBlockCache{"block cache"};
} // namespace

void BuildBlockCache() {
    // Later calls return here, so the cache is built and the hook installed only once.
    if (gBlockCache.IsBuilt()) return;
    InstallCacheAsHeapRelief(&gBlockCache.Build());
}

tCache& BlockCache() { return *gBlockCache; }
