/*
 * Wraps the caller's allocation call-backs so that each block remembers its own size. The record
 * is made first; J2kAlloc then does the work for the zeroed and the resizing forms and counts its
 * refusals in the record. Blocks have to go back before the last release, since the record holds
 * the free call-back they need.
 */
#include "j2k/memory/memory.h"

#include <cstring>

namespace {

// The header in front of every block: {0, requested size}.
struct BlockHeader {
    u32 zero;
    u32 size;
};
static_assert(sizeof(BlockHeader) == 8);

// Valid only for an address J2kAlloc handed out; any other has no header in the 8 bytes before it.
BlockHeader* HeaderOf(const void* block) {
    return reinterpret_cast<BlockHeader*>(const_cast<u8*>(static_cast<const u8*>(block)) -
                                          sizeof(BlockHeader));
}

} // namespace

J2kMemory* J2kMemoryCreate(J2kAllocFn alloc, void* allocContext, J2kFreeFn free,
                           void* freeContext) {
    if (alloc == nullptr) return nullptr;
    // The record gets no BlockHeader, which is why J2kMemoryRelease hands it straight to the free
    // call-back.
    auto* memory = static_cast<J2kMemory*>(alloc(sizeof(J2kMemory), allocContext));
    if (memory == nullptr) return nullptr;
    memory->alloc = alloc;
    memory->allocContext = allocContext;
    memory->free = free;
    memory->freeContext = freeContext;
    memory->useCount = 1;
    memory->refusals = 0;
    return memory;
}

void J2kMemoryRetain(J2kMemory* memory) {
    if (memory != nullptr) ++memory->useCount;
}

i32 J2kMemoryRelease(J2kMemory* memory) {
    if (memory == nullptr || --memory->useCount > 0) return 0;
    J2kFreeFn free = memory->free;
    void* context = memory->freeContext;
    return free != nullptr ? free(memory, context) : 0;
}

void* J2kAlloc(J2kMemory* memory, u64 size) {
    if (memory == nullptr) return nullptr;
    if (memory->alloc == nullptr || size == 0 || size > kJ2kMaxBlock) {
        ++memory->refusals;
        return nullptr;
    }
    // The limit on size above keeps size + 8 within 32 bits, so the cast loses nothing.
    auto* header = static_cast<BlockHeader*>(
        memory->alloc(static_cast<u32>(size + sizeof(BlockHeader)), memory->allocContext));
    if (header == nullptr) {
        ++memory->refusals;
        return nullptr;
    }
    header->zero = 0;
    header->size = static_cast<u32>(size);
    return header + 1;
}

void* J2kAllocZeroed(J2kMemory* memory, u64 size) {
    void* block = J2kAlloc(memory, size);
    if (block != nullptr) std::memset(block, 0, size);
    return block;
}

void* J2kRealloc(J2kMemory* memory, void* block, u64 newSize) {
    // Allocating first leaves the old block whole on failure. Growing 16 bytes to 24 copies 16 and
    // leaves 8 zero.
    void* fresh = J2kAllocZeroed(memory, newSize);
    if (fresh == nullptr || block == nullptr) return fresh;
    u64 old = J2kBlockSize(block);
    std::memcpy(fresh, block, old < newSize ? old : newSize);
    J2kFreeBlock(memory, &block);
    return fresh;
}

u64 J2kBlockSize(const void* block) {
    return block != nullptr ? HeaderOf(block)->size : 0;
}

i32 J2kFreeBlock(J2kMemory* memory, void** block) {
    if (block == nullptr || *block == nullptr) return 0;
    BlockHeader* header = HeaderOf(*block);
    *block = nullptr;
    if (memory == nullptr || memory->free == nullptr) return 0;
    return memory->free(header, memory->freeContext);
}

bool J2kSizeMul(u64 a, u64 b, u64* out) {
    // Dividing avoids a wrapped product: 65536 * 65536 fails because kJ2kMaxBlock / 65536 is
    // 65535.
    if (a != 0 && b > kJ2kMaxBlock / a) return false;
    *out = a * b;
    return true;
}

bool J2kSizeAdd(u64 a, u64 b, u64* out) {
    if (a > kJ2kMaxBlock || b > kJ2kMaxBlock - a) return false;
    *out = a + b;
    return true;
}
