// What the code-stream layer needs from its owner: memory and input bytes.
//
// The layer keeps no memory of its own and reads nothing on its own: the handle that
// owns it passes these two records, wired to its allocation record and its input stream.
#pragma once

#include "kernel/types.h"

struct J2kCsAllocator {
    // A block of `size` bytes aligned to 8, or null (also for sizes the owner cannot
    // serve, such as sizes of 4 GiB and above).
    void* (*allocate)(void* context, u64 size);
    // Returns a block from `allocate`; null is ignored.
    void (*release)(void* context, void* block);
    void* context;
};

struct J2kCsInput {
    // Copies up to `length` input bytes from `position` on; the number copied (fewer at
    // the end of the input, 0 beyond it).
    u32 (*read)(void* context, u8* destination, u64 position, u32 length);
    void* context;
};
