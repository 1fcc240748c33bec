// Reference-counted heap blocks.
//
// The word in front of every MemAlloc block holds -1 minus the number of references; a
// fresh block holds -1. Pointers outside the heap arena (static or stack objects) pass
// through these calls untouched, so they can be handed around as if they were counted.
#pragma once

#include "kernel/types.h"

using tDeleter = void (*)(void*);

// Adds one reference. The caller holds the kernel lock.
void AddRef(void* p);

// Drops one reference. The caller holds one level of the kernel lock, which this leaves;
// at the last reference the deleter runs on p after the lock was left.
void ReleaseRef(void* p, tDeleter deleter);

// Deleter for plain data blocks from MemAlloc.
void DeletePlainBlock(void* p);
