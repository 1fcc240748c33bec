#include "j2k/glue/memory_image.h"

#include <cstring>

u32 J2kReadMemory(void* destination, u32 offset, u32 length, void* context) {
    const auto* image = static_cast<const J2kMemoryImage*>(context);
    if (!image || !image->data || !destination || offset >= image->size) return 0;
    // In 64 bits, so that a block near the top of the offset range cannot wrap.
    u64 end = u64(offset) + length;
    u32 count = end > image->size ? image->size - offset : length;
    std::memcpy(destination, image->data + offset, count);
    return count;
}
