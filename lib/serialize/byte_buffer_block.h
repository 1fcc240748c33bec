// Reference-counted byte blocks of the heap arena, as the runtime library uses them.
//
// A block made here already holds one reference; ReleaseCountedBlock drops it and frees
// the block at the last release. Both take the kernel lock for the count change only.
#pragma once

#include "kernel/types.h"

namespace lib {

// A fresh block of `bytes` bytes holding one reference, or null when the heap is out
// of memory or the size is absurd.
u8* NewCountedBlock(size_t bytes);

// Drops one reference of a block from NewCountedBlock (null is ignored).
void ReleaseCountedBlock(u8* block);

// Adds one reference (null is ignored).
void RetainCountedBlock(u8* block);

} // namespace lib
