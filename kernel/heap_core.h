// The allocator core: a binned boundary-tag allocator over any buffer.
//
// The firmware heap (kernel/heap.h) runs one of these over its 12 MB arena under the
// kernel lock; tests run it over small buffers. The core itself takes no lock and is not
// re-entrant.
//
// Chunk layout. Chunks start 4 bytes past a 16-byte boundary A, so that the pointer
// handed out (A + 16) is 16-byte aligned and the word right in front of it is free for
// the reference word of a MemAlloc block:
//
//     A +  4   prev size  size of the chunk in front while that chunk is free (its
//                         footer); while it is in use, the last 4 bytes of its payload
//     A +  8   size       chunk size (multiple of 16, at least 16); bit 0 set when the
//                         chunk in front is in use
//     A + 12   tag        in use: the word in front of the payload (the reference word
//                         of a MemAlloc block, -1 when handed out); free: forward link
//     A + 16   payload    in use: chunk size - 8 usable bytes, running into the next
//                         chunk's prev-size word; free: backward link, then unused
//
// Links are 32-bit offsets from the buffer base. The heads of the 128 bins sit at the
// start of the buffer as fake chunks whose link words are the bin's two words.
//
// Bins: a chunk of size s < 512 goes to bin s / 8 (one size per bin); larger chunks go
// to coarser bins (BinIndex), kept sorted largest first. Bin 1 holds the last remainder,
// the rest of the chunk most recently split to serve a request. A 32-bit map has one
// bit per block of four bins; a clear bit says the block is empty. The top chunk is the
// free space at the end of the committed part of the buffer and belongs to no bin.
//
// In the asan build the bin heads, free chunks, the top, the uncommitted rest and the
// bytes of each block past its request are poisoned. The size word of a block in use
// shares an 8-byte granule with its reference word, which firmware code reads, so it
// stays readable.
#pragma once

#include "kernel/types.h"

class tHeapCore {
public:
    enum class tFreeResult : u8 { kFreed, kOutside, kNotInUse };

    static constexpr u32 kNumBins = 128;
    static constexpr u32 kMinChunk = 16;
    static constexpr u32 kSmallLimit = 512;
    // Spare bytes from which a chunk is split rather than handed out whole.
    static constexpr u32 kSplitMinimum = 16;
    // Largest buffer the core manages (sizes and slack fit 32-bit words).
    static constexpr size_t kMaxBuffer = 0x7FFF0000;

    constexpr tHeapCore() = default;

    // Takes over buffer[0, bytes) (aligned internally to 16 bytes). Space is committed
    // to the top chunk in steps of pageSize (a power of two), as a host reserve would be.
    // False when the buffer is too small.
    bool Init(void* buffer, size_t bytes, u32 pageSize);
    // Forgets the buffer and lifts the sanitizer poisoning, so the caller may reuse it.
    void Release();
    bool IsReady() const { return base_ != nullptr; }

    // A 16-byte aligned block of at least n bytes, or null (with a "Malloc failure..."
    // trace line). The word in front of the block is set to -1.
    void* Allocate(size_t n);
    // Frees a block from Allocate. A pointer outside the buffer or to a block that is not
    // in use is left alone and reported through the result.
    tFreeResult Free(void* p);
    // Grows or shrinks in place when the following space allows, else allocates, copies
    // (the word in front included) and frees. Null when p is not a block in use or the
    // move failed; the old block is then untouched.
    void* Reallocate(void* p, size_t n);
    // n x m zeroed bytes; null when n x m overflows or does not fit.
    void* AllocateZeroed(size_t n, size_t m);

    // Usable bytes of a block in use (chunk size - 8). With poisoning on, the caller may
    // use all of them afterwards.
    size_t UsableSize(const void* p) const;
    // Chunk size of a block in use, 0 otherwise.
    u32 ChunkSize(const void* p) const;
    bool IsBlockInUse(const void* p) const;
    bool Contains(const void* p) const;

    // Spare bytes of the chunk a request of n bytes would take (same rounding and bin
    // order as Allocate, the last remainder left out); when no free chunk fits, the top's
    // size minus the rounded request, negative when the committed space is too small.
    i32 FitSlack(size_t n) const;

    // Chunk size for a request of n bytes (n no larger than the buffer).
    static constexpr u32 RequestToChunk(size_t n) { return u32((n + 8 + 15) & ~size_t(15)); }
    static constexpr u32 BinIndex(u32 chunkSize) {
        if (chunkSize < kSmallLimit) return chunkSize >> 3;
        u32 t = chunkSize >> 9;
        if (t <= 4) return (chunkSize >> 6) + 56;
        if (t <= 20) return t + 91;
        if (t <= 84) return (chunkSize >> 12) + 110;
        if (t <= 340) return (chunkSize >> 15) + 119;
        if (t < 1365) return (chunkSize >> 18) + 124;
        return 126;
    }

    // Statistics: bytes of the chunks handed out (headers included) and their peak;
    // bytes committed from the buffer so far and their peak.
    u32 BytesInUse() const { return inUse_; }
    u32 PeakBytesInUse() const { return peak_; }
    u32 CommittedBytes() const { return committed_; }
    u32 CommittedPeak() const { return committedPeak_; }
    u32 TopSize() const { return base_ ? TopEnd() - top_ : 0; }
    const u8* Base() const { return base_; }
    size_t Capacity() const { return capacity_; }

    // Test tools. Check walks every chunk and bin and returns null when all invariants
    // hold, else what is wrong. ForEachChunk visits the chunks below the top in address
    // order with the payload pointer, the chunk size and whether the chunk is in use.
    const char* Check() const;
    using tChunkVisitor = void (*)(void* context, const void* payload, u32 size, bool inUse);
    void ForEachChunk(tChunkVisitor visit, void* context) const;

private:
    u32 TopEnd() const { return committed_ - 12; }
    u32& Word(u32 offset) const;
    u32 SizeOf(u32 chunk) const;
    bool InUse(u32 chunk) const;
    u32 OffsetOfBlock(const void* p) const;
    u32 BlockChunk(const void* p) const;
    void* Hand(u32 chunk, u32 size, size_t request);
    void MarkFree(u32 chunk, u32 size) const;
    void Unlink(u32 chunk);
    void LinkIntoBin(u32 chunk, u32 size);
    void SetLastRemainder(u32 chunk);
    void SplitFree(u32 chunk, u32 size, u32 take);
    bool ExtendTop(u32 chunkSize);
    void FreeChunk(u32 chunk);
    void* AllocateChunk(u32 s, size_t request);

    u8* base_ = nullptr;
    u32 capacity_ = 0;
    u32 pageSize_ = 0;
    u32 committed_ = 0;
    u32 committedPeak_ = 0;
    u32 top_ = 0;
    u32 binBlocks_ = 0;
    u32 inUse_ = 0;
    u32 peak_ = 0;
};
