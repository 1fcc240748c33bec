// Uses up the firmware heap (big blocks, then smaller ones down to the smallest), so that
// the next allocation fails; Free gives it all back.
#pragma once

#include "kernel/heap.h"

#include <vector>

class tHeapExhauster {
public:
    ~tHeapExhauster() { Free(); }
    void Exhaust() {
        for (size_t n : {size_t(1) << 20, size_t(4096), size_t(256), size_t(16)})
            while (void* p = MemAlloc(n)) held_.push_back(p);
    }
    void Free() {
        for (void* p : held_) MemFree(p);
        held_.clear();
    }

private:
    std::vector<void*> held_;
};
