#include "kernel/ref.h"

#include "kernel/heap.h"
#include "kernel/kernel_lock.h"

namespace {
i32* RefWord(void* p) { return static_cast<i32*>(p) - 1; }
} // namespace

void AddRef(void* p) {
    if (!IsInHeapArena(p)) return;
    --*RefWord(p);
}

void ReleaseRef(void* p, tDeleter deleter) {
    if (!IsInHeapArena(p)) {
        KernelUnlock();
        return;
    }
    i32 now = ++*RefWord(p);
    KernelUnlock();
    if (now == -1 && deleter) deleter(p);
}

void DeletePlainBlock(void* p) { MemFree(p); }
