// The read call-back of the image glue: the input is an image that lies whole in memory.
#pragma once

#include "kernel/types.h"

// The read call-back's context.
struct J2kMemoryImage {
    const u8* data = nullptr;
    u32 size = 0;
};

// Copies up to `length` bytes from `offset` of the image (a J2kMemoryImage) into
// `destination`: nothing from the end of the image on, the rest of the image when the
// block reaches past its end. Returns the number of bytes copied.
u32 J2kReadMemory(void* destination, u32 offset, u32 length, void* context);
