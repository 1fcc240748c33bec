// An allocation call-back over the host heap that counts blocks and can be told to fail.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <set>

struct TestAllocator {
    std::set<void*> live;
    int calls = 0;
    int failAt = -1;        // the call (0-based) that returns null; -1 never
    uint32_t lastSize = 0;
    uint64_t limit = ~uint64_t{0};

    static void* Alloc(uint32_t size, void* context)
    {
        auto* self = static_cast<TestAllocator*>(context);
        int call = self->calls++;
        self->lastSize = size;
        if (call == self->failAt || size > self->limit)
            return nullptr;
        void* block = std::malloc(size);
        self->live.insert(block);
        return block;
    }

    static int32_t Free(void* block, void* context)
    {
        auto* self = static_cast<TestAllocator*>(context);
        return self->live.erase(block) == 1 ? (std::free(block), 0) : 99;
    }
};
