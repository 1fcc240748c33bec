// Growable arrays of the unit's software: storage in the heap arena that grows by half.
//
// Appending to a full array grows it to n + n/2 + 1 elements; touching index i at or
// past the capacity grows it to i + i/2 + 2. A growth that the heap cannot serve leaves
// the array as it was.
#pragma once

#include "kernel/heap.h"

#include <new>
#include <type_traits>
#include <utility>

// Largest element count the helpers hand out (keeps byte sizes within 32 bits).
inline constexpr u32 kGrowableArrayMaxCount = 0x7FFFFFFF;

// Capacity after appending to a full array of `capacity` elements (0 on overflow).
constexpr u32 GrowForAppend(u32 capacity) {
    u64 grown = u64(capacity) + capacity / 2 + 1;
    return grown > kGrowableArrayMaxCount ? 0 : u32(grown);
}

// Capacity after touching index i at or past the capacity (0 on overflow).
constexpr u32 GrowForIndex(u32 index) {
    u64 grown = u64(index) + index / 2 + 2;
    return grown > kGrowableArrayMaxCount ? 0 : u32(grown);
}

template <class T>
class tGrowableArray {
public:
    tGrowableArray() = default;
    ~tGrowableArray() { Clear(); }
    tGrowableArray(const tGrowableArray&) = delete;
    tGrowableArray& operator=(const tGrowableArray&) = delete;

    // Appends a copy of value; false when the array cannot grow.
    bool Append(const T& value) {
        if (count_ == capacity_ && !Reserve(GrowForAppend(capacity_))) return false;
        ::new (static_cast<void*>(items_ + count_)) T(value);
        ++count_;
        return true;
    }

    // Element i, growing the array when i is at or past the capacity; elements up to i
    // that did not exist are default-built. Null when the array cannot grow.
    T* Touch(u32 i) {
        if (i >= capacity_ && !Reserve(GrowForIndex(i))) return nullptr;
        for (; count_ <= i; ++count_) ::new (static_cast<void*>(items_ + count_)) T();
        return items_ + i;
    }

    // Element i of the existing ones; null past the end.
    T* At(u32 i) const { return i < count_ ? items_ + i : nullptr; }

    u32 Count() const { return count_; }
    u32 Capacity() const { return capacity_; }
    T* Data() const { return items_; }

    void Clear() {
        for (u32 i = count_; i-- > 0;) items_[i].~T();
        if (items_) MemFree(items_);
        items_ = nullptr;
        count_ = capacity_ = 0;
    }

private:
    bool Reserve(u32 capacity) {
        static_assert(alignof(T) <= 16, "heap blocks are 16-byte aligned");
        if (capacity == 0 || capacity <= capacity_ ||
            capacity > kGrowableArrayMaxCount / sizeof(T))
            return false;
        T* grown = static_cast<T*>(MemAlloc(size_t(capacity) * sizeof(T)));
        if (!grown) return false;
        for (u32 i = 0; i < count_; ++i) {
            ::new (static_cast<void*>(grown + i)) T(std::move(items_[i]));
            items_[i].~T();
        }
        if (items_) MemFree(items_);
        items_ = grown;
        capacity_ = capacity;
        return true;
    }

    T* items_ = nullptr;
    u32 count_ = 0;
    u32 capacity_ = 0;
};
