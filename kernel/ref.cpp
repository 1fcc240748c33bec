/*
 * Counts references downwards from -1 in a word in front of each heap block and calls the deleter
 * when a release brings the word back to -1. RefWord locates that word for plain blocks and
 * counted arrays alike, and the counting functions go through it.
 */
#include "kernel/ref.h"

#include "kernel/heap.h"
#include "kernel/kernel_lock.h"
#include "kernel/trace.h"

#include <climits>

namespace {

i32* RefWord(void* p) {
    i32* word = static_cast<i32*>(p) - 1;
    return *word >= 0 ? word - 1 : word;
}

} // namespace

void AddRef(void* p) {
    if (!IsInHeapArena(p)) return;
    i32* word = RefWord(p);
    if (*word >= 0 || *word == INT_MIN) {
        DbgPrintf("AddRef: bad reference word %d at %p - ignored", *word, p);
        return;
    }
    --*word;
}

void ReleaseRef(void* p, tDeleter deleter) {
    if (!IsInHeapArena(p)) {
        KernelUnlock();
        return;
    }
    i32* word = RefWord(p);
    if (*word >= -1) {
        // -1 would become 0 and read as a counted array's element count.
        DbgPrintf("ReleaseRef: %p holds no reference (word %d) - ignored", p, *word);
        KernelUnlock();
        return;
    }
    i32 now = ++*word;
    // Leaves the lock level before the deleter runs. A word of -2 has just become -1 here, which
    // means the last reference is gone.
    KernelUnlock();
    if (now == -1 && deleter) deleter(p);
}

i32 ReferenceCount(const void* p) {
    if (!IsInHeapArena(p)) return 0;
    i32 word = *RefWord(const_cast<void*>(p));
    // A word of -3 means two references, -1 none.
    return word < 0 ? -1 - word : 0;
}

u32 HeapBlockSize(const void* p) {
    if (!IsInHeapArena(p)) return kOutsideBlockSize;
    auto* words = static_cast<const u32*>(p);
    // Steps from a counted array's elements back to the start of its block, where the size is
    // again two words in front.
    if (i32(words[-1]) >= 0) words -= kCountedArrayHeaderBytes / 4;
    return words[-2] & ~3u;
}

void DeletePlainBlock(void* p) {
    if (!p) return;
    if (static_cast<const i32*>(p)[-1] < 0) MemFree(p);
    else MemFree(static_cast<u8*>(p) - kCountedArrayHeaderBytes);
}
