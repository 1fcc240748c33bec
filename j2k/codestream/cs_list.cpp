/*
 * Grows the array by allocating, copying and releasing, so an append can move the items and
 * pointers to earlier ones do not hold across it.
 */
#include "j2k/codestream/cs_list.h"

#include <cstring>

void* J2kCsListAppend(const J2kCsAllocator* memory, J2kCsList* list, u32 itemSize) {
    if (list->count == list->capacity) {
        // The added 8 lets growth start from an empty list: capacities run 8, 20, 38.
        u64 capacity = u64(list->capacity) + list->capacity / 2 + 8;
        if (capacity > 0xFFFFFFFFu) return nullptr;
        void* grown = memory->allocate(memory->context, capacity * itemSize);
        if (!grown) return nullptr;
        if (list->count) std::memcpy(grown, list->items, u64(list->count) * itemSize);
        memory->release(memory->context, list->items);
        list->items = grown;
        list->capacity = u32(capacity);
    }
    void* item = static_cast<u8*>(list->items) + u64(list->count) * itemSize;
    std::memset(item, 0, itemSize);
    ++list->count;
    return item;
}

// Leaves an empty list, which can be appended to or released again.
void J2kCsListRelease(const J2kCsAllocator* memory, J2kCsList* list) {
    if (list->items) memory->release(memory->context, list->items);
    *list = J2kCsList{};
}
