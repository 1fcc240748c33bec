// The handle block: the handle, its decoding state with seven per-component arrays, its
// pixel output and its output choice, each part on a multiple of 8 bytes.
#pragma once

#include "j2k/api/handle.h"

// Size of the block for the given number of components (at most 16384).
u64 J2kHandleBlockSize(u32 components);
// Points the parts of a cleared block of J2kHandleBlockSize bytes at their places and
// gives them their starting values (magic not yet set).
J2kHandle* J2kLayOutHandle(void* block, u32 components);
// Releases what hangs from the handle and the block itself, in the reverse order of
// J2kCreate; clears the magic. The memory record is left to the caller. Returns the
// first non-zero result of the free call-back for the blocks released here, else 0.
i32 J2kTearDownHandle(J2kHandle* handle);
