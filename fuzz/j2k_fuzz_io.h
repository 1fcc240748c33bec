// The JPEG 2000 fuzz targets' call-backs: input read from the fuzz bytes, and a heap on
// malloc that counts live blocks and refuses requests above 256 MiB.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace j2kfuzz {

struct tInput {
    const uint8_t* data;
    size_t size;
};

inline uint32_t Read(void* dest, uint32_t offset, uint32_t length, void* context) {
    const tInput& in = *static_cast<const tInput*>(context);
    if (offset >= in.size) return 0;
    const size_t take = length < in.size - offset ? length : in.size - offset;
    std::memcpy(dest, in.data + offset, take);
    return uint32_t(take);
}

inline constexpr uint32_t kCap = 256u << 20;

struct tHeap {
    long live = 0;
    static void* Alloc(uint32_t size, void* context) {
        if (size == 0 || size > kCap) return nullptr;
        void* p = std::malloc(size);
        if (p) ++static_cast<tHeap*>(context)->live;
        return p;
    }
    static int32_t Free(void* block, void* context) {
        if (block) --static_cast<tHeap*>(context)->live;
        std::free(block);
        return 0;
    }
};

} // namespace j2kfuzz
