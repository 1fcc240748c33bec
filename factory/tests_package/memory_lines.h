// The address and data line test of a memory region, through a bus that reads and writes
// its 16-bit words (the heap's own words, or a faulty bus a test builds).
//
// Address lines: the words at word indexes 2^k - 1 (k = 0 .. n - 1, n the number of
// times the region's size can be halved while above 1) are saved, written with 0x1234,
// 0x1537, ... (adding 0x0303), read back in the same order up to the first mismatch, and
// restored. Data lines (only when the address lines passed): the first word takes each
// single bit in turn and is restored.
#pragma once

#include "kernel/types.h"

#include <cstddef>

struct tMemoryBus {
    u16 (*read)(const volatile u16* word);
    void (*write)(volatile u16* word, u16 value);
};

struct tMemoryLineFaults {
    bool address = false;
    bool data = false;
};

// The number of tested address lines of a region of `bytes` bytes.
u32 AddressLineCount(size_t bytes);

tMemoryLineFaults TestMemoryLines(volatile u16* base, size_t bytes, const tMemoryBus& bus);
