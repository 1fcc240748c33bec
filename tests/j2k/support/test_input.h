// Call-backs for tests: input from a byte vector, and an allocator on the host heap that
// counts what is outstanding and can fail its n-th request or requests over a cap.
#pragma once

#include <cstdlib>
#include <cstring>
#include <set>

#include "j2k/api/j2k.h"
#include "tests/j2k/support/bytes.h"

inline uint32_t ReadBytes(void* dest, uint32_t offset, uint32_t length, void* context) {
    const tBytes& bytes = *static_cast<const tBytes*>(context);
    if (offset >= bytes.size()) return 0;
    const uint32_t take = uint32_t(std::min<size_t>(length, bytes.size() - offset));
    std::memcpy(dest, bytes.data() + offset, take);
    return take;
}

struct tCountingHeap {
    std::set<void*> live;
    long requests = 0;
    long failAt = 0;          // the request number that fails (1-based); 0 never
    uint64_t cap = 0;         // requests above it fail; 0 no cap
    long freesOfUnknown = 0;  // frees of blocks this heap did not hand out

    static void* Alloc(uint32_t size, void* context) {
        auto* heap = static_cast<tCountingHeap*>(context);
        ++heap->requests;
        if (heap->requests == heap->failAt || (heap->cap && size > heap->cap)) return nullptr;
        void* p = std::malloc(size ? size : 1);
        if (p) heap->live.insert(p);
        return p;
    }
    static int32_t Free(void* block, void* context) {
        auto* heap = static_cast<tCountingHeap*>(context);
        if (heap->live.erase(block) == 0) {
            ++heap->freesOfUnknown;
            return 0;
        }
        std::free(block);
        return 0;
    }
    ~tCountingHeap() {
        for (void* p : live) std::free(p);
    }
};

// J2kCreate over the bytes with the counting heap.
inline int32_t CreateFrom(const tBytes& bytes, tCountingHeap& heap, J2kHandle** handle) {
    return J2kCreate(handle, tCountingHeap::Alloc, &heap, tCountingHeap::Free, &heap, ReadBytes,
                     const_cast<tBytes*>(&bytes));
}
