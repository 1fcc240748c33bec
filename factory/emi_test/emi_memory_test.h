// The EMI page's memory test: the heap's address lines, then a data pattern through a
// buffer that holds most of the heap.
//
// Address lines: for k = 2 .. n - 1 (2^n the smallest power of two not below the region's
// size) the 32-bit word at region start + 2^k bytes is saved and written with k (the
// second pass: the complement of k); the test buffer is filled with random numbers, the
// words are checked up to the first that lost its value, and all are restored. The fill
// skips those words where the buffer holds them, so that a healthy memory passes.
// Data: the buffer is filled from one private generator seeded with 42 and compared with a
// second seeded alike.
#pragma once

#include "kernel/types.h"

#include <cstddef>

// What a failure found: where (bytes from the region's start), the word read and the word
// expected (both 0 for an address fault).
struct tEmiMemoryResult {
    bool passed = true;
    u32 address = 0;
    u32 read = 0;
    u32 expected = 0;
};

// Reads and writes of the region's words (the heap's own words, or a faulty bus a test
// builds).
struct tEmiWordBus {
    u32 (*read)(const volatile u32* word);
    void (*write)(volatile u32* word, u32 value);
};

// The address line passes over a region, the buffer lying anywhere (inside the region or
// not); random gives the fill. Leaves every tested word as it found it.
tEmiMemoryResult TestEmiAddressLines(u8* region, size_t bytes, u32* buffer, size_t bufferWords,
                                     const tEmiWordBus& bus, i32 (*random)());
// The data pass over a buffer.
tEmiMemoryResult TestEmiDataPattern(const u8* region, u32* buffer, size_t bufferWords, const tEmiWordBus& bus);

// The whole test on the heap arena: a 1 MB buffer and further 1 MB blocks (at most 128)
// while they come and end 2 MB or more before the arena's end; the address lines under
// the kernel lock with the shared random generator; then the data pass; the blocks freed.
// Without a buffer nothing is tested (passed). random gives the fill (null: the shared
// generator).
tEmiMemoryResult RunEmiMemoryTest(i32 (*random)() = nullptr);
