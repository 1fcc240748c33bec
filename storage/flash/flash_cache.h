// tCache: recently read and written 512-byte blocks of the storage devices, kept in the
// heap arena and keyed by device, device file handle and block number.
//
// 1 << bucketBits buckets (64 after construction, never fewer than 8) of four entries,
// most recently stored first. A block's bucket is its block number masked with the
// bucket count - 1. The cache is also the heap's reserve: when an allocation fails the
// heap calls FreeSomeMemory, which drops the oldest block of the next bucket in its
// sweep, and when nothing is cached halves the table.
//
// All operations run under the file-system lock; the table itself changes only under
// the kernel lock, so FreeSomeMemory (called from inside the allocator, from any task,
// under the kernel lock) never sees a bucket half changed. It skips the buckets that a
// GetBlock / SetBlock is working on and never shrinks the table while one is in progress.
#pragma once

#include "kernel/types.h"

class tDevice;

inline constexpr u32 kCacheBlockBytes = 512;
inline constexpr u32 kCacheBucketEntries = 4;
// File part of a tag for blocks that belong to no file (raw sectors of a volume).
inline constexpr u32 kCacheNoFile = 0x1FFFFFFF;

struct tCacheEntry {
    u32 key = 0;           // block number: byte address >> 9
    u32 tag = 0;           // (device id << 29) | file handle (low 29 bits)
    u8* block = nullptr;   // counted 512-byte copy
};

struct tCacheBucket {
    tCacheEntry entries[kCacheBucketEntries];
    i32 count = 0;
};

class tCache {
public:
    static constexpr i32 kDefaultBits = 6;
    static constexpr i32 kMinimumBits = 3;

    tCache();
    ~tCache();
    tCache(const tCache&) = delete;
    tCache& operator=(const tCache&) = delete;

    // Drops the table with every cached block and allocates 1 << bucketBits empty buckets
    // (no table when that fails).
    void Initialize();
    // Back to 64 buckets, trying fewer down to 8 while the table cannot be allocated.
    void Reset();

    // The cached block (one more reference, for the caller to release with
    // lib::ReleaseCountedBlock) or null. A miss leaves the bucket protected for the
    // SetBlock that follows.
    u8* GetBlock(u16 deviceId, u32 file, u32 blockNumber);
    // Stores a copy of length (<= 512) bytes as the newest entry of its bucket.
    void SetBlock(u16 deviceId, u32 file, u32 blockNumber, u32 length, const u8* data);
    // Drops every block of the bucket of byte address >> 9, whatever its key.
    void Invalidate(u16 deviceId, u32 byteAddress);
    // The 512-byte block at position (a multiple of 512) of a device file, through the
    // cache: a miss reads the device block that holds it and stores each of its 512-byte
    // parts. Counted (caller releases) or null when the device could not read it.
    u8* ReadCached(tDevice& device, u16 handle, u32 position);

    // A fresh counted 512-byte block, or null.
    static u8* GetBuffer();

    // The heap's relief: true when something was freed. Does not allocate (except the
    // smaller table after a shrink) and takes no task lock.
    bool FreeSomeMemory();

    // Counters and shape, for tests and the system information window.
    u32 HitCount() const { return hits_; }
    u32 MissCount() const { return misses_; }
    i32 BucketCount() const { return table_ ? 1 << tableBits_ : 0; }
    bool HasTable() const { return table_ != nullptr; }
    i32 EntriesInBucket(i32 bucket) const;
    i32 CachedBlockCount() const;
    // Key of entry i of a bucket (most recent first), for order checks.
    u32 KeyAt(i32 bucket, i32 i) const;

    u32 blockSize = kCacheBlockBytes;
    i32 bucketBits = kDefaultBits;
    i32 sweepPosition = 0;
    i16 protectedBucket = -1;
    i16 secondProtectedBucket = -1;

private:
    static u32 Tag(u16 deviceId, u32 file) { return (u32(deviceId) << 29) | (file & kCacheNoFile); }
    i32 BucketOf(u32 blockNumber) const { return i32(blockNumber & u32((1 << tableBits_) - 1)); }
    void ReleaseTable();
    bool AllocateTable();

    tCacheBucket* table_ = nullptr; // MemAlloc block of 1 << tableBits_ buckets
    i32 tableBits_ = kDefaultBits;
    u32 hits_ = 0;
    u32 misses_ = 0;
    bool relieving_ = false; // FreeSomeMemory in progress (its table allocation may fail)
};

// Installs cache.FreeSomeMemory as the heap's relief hook (null removes it).
void InstallCacheAsHeapRelief(tCache* cache);

// The one block cache of the unit (the Flash server's); built at first use.
tCache& BlockCache();
