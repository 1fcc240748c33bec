// A growable array of fixed-size items whose memory comes from the owner's allocator.
#pragma once

#include "j2k/codestream/codestream_io.h"

struct J2kCsList {
    void* items;
    u32 count;
    u32 capacity;
};

// A new zeroed item at the end, or null when memory runs out (the list is unchanged).
void* J2kCsListAppend(const J2kCsAllocator* memory, J2kCsList* list, u32 itemSize);
void J2kCsListRelease(const J2kCsAllocator* memory, J2kCsList* list);

template <typename T>
T* J2kCsListAt(const J2kCsList& list, u32 i) { return static_cast<T*>(list.items) + i; }
