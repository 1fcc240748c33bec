// The common base of firmware classes: objects made with `new` live in the heap arena.
//
// The class-scope operators are non-throwing, so `new tSomething` gives null when the
// heap is exhausted (the constructor then does not run) and callers check for it. Every
// object made this way carries the reference word in front of it and can be shared
// through AddRef / ReleaseRef with DeleteObject<T> (kernel/array.h) as its deleter.
// Arrays of objects are made as counted arrays (kernel/array.h), never with new[].
// The global operator new is not replaced: the C++ library and host code keep the
// host's heap.
#pragma once

#include "kernel/heap.h"

#include <cstddef>
#include <new>

class tHeapObject {
public:
    static void* operator new(std::size_t bytes) noexcept { return MemAlloc(bytes); }
    static void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
        return MemAlloc(bytes);
    }
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void* p) noexcept {
        if (p) MemFree(p);
    }
    static void operator delete(void* p, const std::nothrow_t&) noexcept {
        if (p) MemFree(p);
    }
    static void operator delete(void*, void*) noexcept {}

    static void* operator new[](std::size_t) = delete;
    static void operator delete[](void*) = delete;

protected:
    tHeapObject() = default;
    ~tHeapObject() = default;
};
