// The decoder's allocation record: every block it uses comes from the caller's call-back.
//
// A block carries an 8-byte header {0, requested size} in front of the address handed
// out. Sizes are taken in 64 bits: a request of 0 bytes, or one whose block would not fit
// the call-back's 32-bit size, gives null, as does a missing call-back.
#pragma once

#include "j2k/api/j2k.h"
#include "kernel/types.h"

struct J2kMemory {
    J2kAllocFn alloc;
    void* allocContext;
    J2kFreeFn free;
    void* freeContext;
    i32 useCount;
    // Requests that gave null. A layer that cannot pass an out-of-memory up (a read
    // through the stream cache only reports fewer bytes) is caught by a decode that sees
    // this count grow.
    u32 refusals;
};

// Makes the record through the call-back itself (use count 1); null on failure.
J2kMemory* J2kMemoryCreate(J2kAllocFn alloc, void* allocContext, J2kFreeFn free, void* freeContext);
void J2kMemoryRetain(J2kMemory* memory);
// Drops one use; at 0 the record frees itself. Returns the free call-back's result.
i32 J2kMemoryRelease(J2kMemory* memory);

void* J2kAlloc(J2kMemory* memory, u64 size);
// As J2kAlloc, the block cleared.
void* J2kAllocZeroed(J2kMemory* memory, u64 size);
// A new block of newSize bytes holding the old contents, the rest zeroed; the old block
// is released. On failure null, and the old block stays.
void* J2kRealloc(J2kMemory* memory, void* block, u64 newSize);
// Requested size of a block from J2kAlloc (0 for null).
u64 J2kBlockSize(const void* block);
// Releases *block (null does nothing) and clears the pointer; the free call-back's result.
i32 J2kFreeBlock(J2kMemory* memory, void** block);

template <typename T> i32 J2kRelease(J2kMemory* memory, T*& block) {
    void* p = block;
    i32 result = J2kFreeBlock(memory, &p);
    block = nullptr;
    return result;
}

// Products and sums of stream fields in 64 bits: false when the result passes the largest
// block the call-back can make (the caller then fails with -1).
bool J2kSizeMul(u64 a, u64 b, u64* out);
bool J2kSizeAdd(u64 a, u64 b, u64* out);
inline constexpr u64 kJ2kMaxBlock = 0xFFFFFFFFull - 8;
