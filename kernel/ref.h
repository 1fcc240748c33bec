// Reference-counted heap blocks.
//
// The word in front of every MemAlloc block (the reference word) holds -1 minus the
// number of references; a fresh block holds -1. A counted array (kernel/array.h) keeps
// its element count (>= 0) in the word in front of its elements and its reference word
// one word further in front: when the word in front of a pointer is not negative, the
// reference word is the one before it.
//
// Pointers outside the heap arena (static or stack objects, null) pass through these
// calls untouched, so they can be handed around as if they were counted.
#pragma once

#include "kernel/types.h"

using tDeleter = void (*)(void*);

// Adds one reference. The caller holds the kernel lock.
void AddRef(void* p);

// Drops one reference. The caller holds one level of the kernel lock, which this leaves;
// at the last reference the deleter runs on p after the lock was left. Releasing a block
// that holds no reference is reported and changes nothing.
void ReleaseRef(void* p, tDeleter deleter);

// Number of references held on a block (0 for a fresh block or a pointer outside the
// arena). For diagnostics and copy-on-write decisions; the caller holds the kernel lock
// when the answer must stay true.
i32 ReferenceCount(const void* p);

// Chunk size of the block (header included) for a pointer inside the arena; 0x400000
// (4 MB) for a pointer outside it.
u32 HeapBlockSize(const void* p);
inline constexpr u32 kOutsideBlockSize = 0x400000;

// Deleter for plain data blocks from MemAlloc and for counted arrays of plain data.
void DeletePlainBlock(void* p);
// Deleters for objects (kernel/array.h: DeleteObject<T>) and list nodes
// (kernel/ref_list.h: DeleteRefNode) have the same shape.

// Bytes in front of the elements of a counted array (layout in kernel/array.h).
inline constexpr size_t kCountedArrayHeaderBytes = 16;
