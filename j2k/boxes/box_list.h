// Growth of the box tables: 32 entries at a time, through the handle's allocation
// call-back, sizes worked out in 64 bits.
#pragma once

#include "j2k/boxes/box_io.h"
#include "j2k/boxes/box_tables.h"
#include "kernel/types.h"

inline constexpr u32 kJ2kBoxListStep = 32;

// A block of count x size bytes, cleared (null when it is above 4 GiB or not given).
void* J2kBoxAllocate(const J2kBoxIo* io, u64 count, u64 size);
void J2kBoxRelease(const J2kBoxIo* io, void* block);

// Makes room for one more entry of entrySize bytes: 0 or -1.
i32 J2kBoxGrow(const J2kBoxIo* io, void** entries, u32 count, u32* capacity, u32 entrySize);

template <typename T> i32 J2kBoxAppend(J2kBoxList<T>* list, const J2kBoxIo* io, T** slot) {
    void* entries = list->entries;
    const i32 result = J2kBoxGrow(io, &entries, list->count, &list->capacity, sizeof(T));
    if (result != 0) {
        return result;
    }
    list->entries = static_cast<T*>(entries);
    *slot = &list->entries[list->count++];
    return 0;
}

template <typename T> void J2kBoxListRelease(J2kBoxList<T>* list, const J2kBoxIo* io) {
    J2kBoxRelease(io, list->entries);
    list->entries = nullptr;
    list->count = 0;
    list->capacity = 0;
}
