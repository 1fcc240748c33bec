// The firmware heap: one 12 MB arena that stands in for the unit's RAM.
//
// Every public call takes the kernel lock. Blocks are 16-byte aligned; a block from
// MemAlloc carries the reference word (see kernel/ref.h) directly in front of it. The
// allocator itself is kernel/heap_core.h; the arena is reserved at the first call.
//
// Freeing a pointer that is not a block of the arena, or a block already free, is
// reported in the trace and ignored. A request that cannot fit the arena returns null.
#pragma once

#include "kernel/types.h"

inline constexpr u32 kHeapArenaBytes = 0xC00000;

// A fresh block whose reference word holds -1 (no references yet), or null when the
// heap cannot serve the request even after asking the block cache to free memory.
void* MemAlloc(size_t size);
// Returns a block from MemAlloc. Null is reported ("Null pointer delete.") and ignored.
void MemFree(void* p);

// Raw blocks of the same arena without a reference word (decoders, screen buffers).
// ArenaFree(null) does nothing.
void* ArenaAlloc(size_t size);
void ArenaFree(void* p);

// Usable bytes of a block from MemAlloc (reference word not counted).
size_t MemUsableSize(const void* p);

// Raw reallocation of an ArenaAlloc block: in place when the neighbours allow, else
// allocate, copy and free. A failed move returns null and keeps the old block.
void* ArenaRealloc(void* p, size_t size);
// Raw zeroed allocation of n x m bytes (null when n x m overflows or does not fit).
void* ArenaCalloc(size_t n, size_t m);

// Spare bytes of the chunk that MemAlloc(n) or ArenaAlloc(n) would take: the same
// rounding and bin order as an allocation, the last remainder left out. When no free
// chunk fits, the top's size minus the rounded request (negative when more of the
// reserve would have to be committed). Used by the block cache.
i32 HeapFitSlack(u32 n);

u32 HeapBytesInUse();
u32 HeapPeakBytesInUse();
// Bytes taken from the reserve for the arena so far, and the highest value.
u32 HeapReserveBytes();
u32 HeapReservePeak();

// First and end address of the arena (both null before the first allocation).
void HeapArenaBounds(const u8** base, const u8** end);
bool IsInHeapArena(const void* p);

// Walks the whole arena and returns null when it is consistent, else what is wrong
// (a test and debugging aid).
const char* HeapCheck();

// Asked, under the kernel lock, to free memory when an allocation fails; returns true
// when it freed something (the allocation is then tried again). Must not allocate.
using tFreeSomeMemoryHook = bool (*)();
void SetFreeSomeMemoryHook(tFreeSomeMemoryHook hook);
