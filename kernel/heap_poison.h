// Sanitizer poisoning of heap memory that firmware code must not touch.
//
// In the asan build, free space and chunk headers are poisoned, so overflows and uses
// after free in firmware code are reported. Code that manages the heap's own headers is
// marked FF_HEAP_UNCHECKED so that its accesses are not checked. Elsewhere these are
// no-ops.
#pragma once

#include <cstddef>

#if defined(FF_ASAN)
#include <sanitizer/asan_interface.h>

#define FF_HEAP_UNCHECKED __attribute__((no_sanitize_address))
inline void HeapPoison(const void* p, size_t n) { ASAN_POISON_MEMORY_REGION(p, n); }
inline void HeapUnpoison(const void* p, size_t n) { ASAN_UNPOISON_MEMORY_REGION(p, n); }
#else
#define FF_HEAP_UNCHECKED
inline void HeapPoison(const void*, size_t) {}
inline void HeapUnpoison(const void*, size_t) {}
#endif

// One word of the heap arena read or written past the poisoning: memory tests reach other
// blocks, chunk headers and free space on purpose, and leave the poisoning as it was.
template <class T> FF_HEAP_UNCHECKED T ReadHeapWordUnchecked(const volatile T* word) { return *word; }
template <class T> FF_HEAP_UNCHECKED void WriteHeapWordUnchecked(volatile T* word, T value) { *word = value; }
