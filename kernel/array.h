// Typed arrays over reference-counted heap blocks, and counted arrays of objects.
//
// A counted array is one MemAlloc block laid out as
//
//     block +  0   8 bytes, unused (keeps the elements 16-byte aligned)
//     block +  8   reference word (i32): -1 minus the number of references
//     block + 12   element count (i32, >= 0)
//     block + 16   element 0, element 1, ...
//
// and is handed around by the address of element 0. The allocator's own reference word
// in front of the block stays -1 and is not used. So for any counted pointer: when the
// word in front of it is not negative it is an element count, and the reference word is
// the one before it (kernel/ref.h). Counted arrays never use a compiler's array-new
// cookie; elements are built and destroyed here one by one.
#pragma once

#include "kernel/heap.h"
#include "kernel/kernel_lock.h"
#include "kernel/ref.h"

#include <new>
#include <type_traits>

namespace array_detail {

inline i32* CountWord(void* elements) { return static_cast<i32*>(elements) - 1; }

// Space for `slots` elements of `size` bytes behind a counted-array header; null when
// the size overflows or the heap is exhausted.
inline void* AllocateCountedBlock(size_t slots, size_t size, i32 count) {
    if (slots > (size_t(0x7FFFFFFF) - kCountedArrayHeaderBytes) / size) return nullptr;
    auto* block = static_cast<u8*>(MemAlloc(kCountedArrayHeaderBytes + slots * size));
    if (!block) return nullptr;
    auto* words = reinterpret_cast<i32*>(block);
    words[2] = -1;
    words[3] = count;
    return block + kCountedArrayHeaderBytes;
}

inline void FreeCountedBlock(void* elements) {
    MemFree(static_cast<u8*>(elements) - kCountedArrayHeaderBytes);
}

} // namespace array_detail

// Element count of a counted array, or -1 when p is not one.
inline i32 CountedArrayCount(const void* p) {
    i32 word = static_cast<const i32*>(p)[-1];
    return word >= 0 ? word : -1;
}

// A counted array of n default-built elements (room for at least one), or null.
template <class T>
T* NewCountedArray(u32 n) {
    static_assert(alignof(T) <= 16, "heap blocks are 16-byte aligned");
    if (n > 0x7FFFFFFF) return nullptr;
    void* elements = array_detail::AllocateCountedBlock(n ? n : 1, sizeof(T), i32(n));
    if (!elements) return nullptr;
    T* first = static_cast<T*>(elements);
    for (u32 i = 0; i < n; ++i) ::new (static_cast<void*>(first + i)) T;
    return first;
}

// Destroys a counted array element by element (last first) and frees it.
template <class T>
void DestroyCountedArray(T* elements) {
    if (!elements) return;
    i32 count = *array_detail::CountWord(elements);
    for (i32 i = count; i-- > 0;) elements[i].~T();
    array_detail::FreeCountedBlock(elements);
}

// The deleter for objects and arrays of them: a single object (the word in front is a
// reference word) is destroyed through its destructor, virtual or not, and freed; an
// empty counted array is only freed; a counted array is destroyed element by element.
template <class T>
void DeleteObject(void* p) {
    if (!p) return;
    i32 word = *array_detail::CountWord(p);
    if (word < 0) {
        static_cast<T*>(p)->~T();
        MemFree(p);
    } else {
        DestroyCountedArray(static_cast<T*>(p));
    }
}

// A counted reference to the storage of n elements of T. Copies share the storage; the
// storage is freed (its elements destroyed) at its last reference.
template <class T>
class tArray {
public:
    tArray() = default;
    tArray(const tArray& other) { Assign(other.storage_); }
    tArray& operator=(const tArray& other) {
        Assign(other.storage_);
        return *this;
    }
    ~tArray() { Assign(nullptr); }

    // New storage for max(n, 1) elements, n of them built (for types with a destructor a
    // counted array unless n is 1); the old storage is released. False, with null
    // storage, when the heap cannot serve it.
    bool Allocate(u32 n) {
        T* fresh = MakeStorage(n);
        Assign(fresh);
        return fresh != nullptr;
    }

    // Element i; no bounds check: callers keep i below the allocated count.
    T* At(u32 i) const { return storage_ + i; }
    T* Data() const { return storage_; }
    bool IsNull() const { return storage_ == nullptr; }
    void Reset() { Assign(nullptr); }

    static void Deleter(void* p) { DeleteObject<T>(p); }

private:
    static T* MakeStorage(u32 n) {
        static_assert(alignof(T) <= 16, "heap blocks are 16-byte aligned");
        if constexpr (std::is_trivially_destructible_v<T>) {
            u32 slots = n ? n : 1;
            if (slots > size_t(0x7FFFFFFF) / sizeof(T)) return nullptr;
            T* first = static_cast<T*>(MemAlloc(size_t(slots) * sizeof(T)));
            if (first && !std::is_trivially_default_constructible_v<T>)
                for (u32 i = 0; i < n; ++i) ::new (static_cast<void*>(first + i)) T;
            return first;
        } else if (n == 1) {
            void* block = MemAlloc(sizeof(T));
            return block ? ::new (block) T : nullptr;
        } else {
            return NewCountedArray<T>(n);
        }
    }

    // The system's counted assignment: under the kernel lock add a reference to the new
    // storage, store it, release the old one (freed after the lock was left).
    void Assign(T* p) {
        KernelLock();
        if (p == storage_) {
            KernelUnlock();
            return;
        }
        AddRef(p);
        T* old = storage_;
        storage_ = p;
        ReleaseRef(old, &Deleter);
    }

    T* storage_ = nullptr;
};
