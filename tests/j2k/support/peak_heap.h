// An allocation call-back over the host heap that keeps the bytes live, the most that
// were live at once and the sum of all blocks (what an arena that never frees would
// need), for tests of how much memory a decode holds.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

struct tPeakHeap {
    std::mutex lock;
    std::unordered_map<void*, uint32_t> sizes;
    uint64_t live = 0, peak = 0;
    uint64_t allocated = 0;  // every block's size rounded up to 16, frees not subtracted

    // The peak from now on starts at what is live.
    void ResetPeak()
    {
        std::lock_guard<std::mutex> g(lock);
        peak = live;
    }

    static void* Alloc(uint32_t size, void* context)
    {
        auto* self = static_cast<tPeakHeap*>(context);
        void* block = std::malloc(size);
        if (block == nullptr)
            return nullptr;
        std::lock_guard<std::mutex> g(self->lock);
        self->sizes[block] = size;
        self->live += size;
        self->allocated += (uint64_t(size) + 15) & ~uint64_t(15);
        self->peak = self->live > self->peak ? self->live : self->peak;
        return block;
    }

    static int32_t Free(void* block, void* context)
    {
        auto* self = static_cast<tPeakHeap*>(context);
        std::lock_guard<std::mutex> g(self->lock);
        auto it = self->sizes.find(block);
        if (it == self->sizes.end())
            return 99;
        self->live -= it->second;
        self->sizes.erase(it);
        std::free(block);
        return 0;
    }
};
