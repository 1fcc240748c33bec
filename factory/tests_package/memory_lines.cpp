/*
 * Tests a memory region's address and data lines by writing patterns and reading them back, saving
 * and restoring the words it touches. The test itself reaches memory only through the bus it is
 * given; the heap entry point supplies the arena's bounds and a bus for it.
 */
#include "factory/tests_package/memory_lines.h"

#include "kernel/heap.h"
#include "kernel/heap_poison.h"
#include "kernel/kernel_lock.h"
#include "factory/tests_package/tests_package.h"

namespace {

constexpr u16 kFirstPattern = 0x1234;
// The step is odd, so the 16-bit patterns of up to 64 lines all differ, even after wrapping.
constexpr u16 kPatternStep = 0x0303;
constexpr u32 kMaxLines = 64;

// The arena's words are reached past its sanitizer poisoning (other tasks' blocks, chunk
// headers and free space), which therefore stays as it was.
constexpr tMemoryBus kArenaBus{&ReadHeapWordUnchecked<u16>, &WriteHeapWordUnchecked<u16>};

// For k = 0, 1, 2, 3 the word indexes are 0, 1, 3, 7.
volatile u16* LineWord(volatile u16* base, u32 k) { return base + ((size_t(1) << k) - 1); }

bool AddressLinesFail(volatile u16* base, u32 lines, const tMemoryBus& bus) {
    u16 saved[kMaxLines];
    for (u32 k = 0; k < lines; ++k) saved[k] = bus.read(LineWord(base, k));
    u16 pattern = kFirstPattern;
    // All words are written before the first is read: if two addresses reach the same cell, the
    // later pattern replaces the earlier one and the read-back shows it.
    for (u32 k = 0; k < lines; ++k, pattern = u16(pattern + kPatternStep)) bus.write(LineWord(base, k), pattern);
    bool fault = false;
    pattern = kFirstPattern;
    for (u32 k = 0; k < lines && !fault; ++k, pattern = u16(pattern + kPatternStep))
        fault = bus.read(LineWord(base, k)) != pattern;
    for (u32 k = 0; k < lines; ++k) bus.write(LineWord(base, k), saved[k]);
    return fault;
}

bool DataLinesFail(volatile u16* word, const tMemoryBus& bus) {
    const u16 saved = bus.read(word);
    bool fault = false;
    for (u32 b = 0; b < 16; ++b) {
        const u16 bit = u16(1u << b);
        bus.write(word, bit);
        if (bus.read(word) != bit) fault = true;
    }
    bus.write(word, saved);
    return fault;
}

} // namespace

// For 1000 bytes the halvings run 500, 250, 125, 62, 31, 15, 7, 3, 1, giving 9 lines; the highest
// word index is then 255, within 512 bytes.
u32 AddressLineCount(size_t bytes) {
    u32 n = 0;
    while (bytes > 1 && n < kMaxLines) {
        bytes /= 2;
        ++n;
    }
    return n;
}

tMemoryLineFaults TestMemoryLines(volatile u16* base, size_t bytes, const tMemoryBus& bus) {
    tMemoryLineFaults faults;
    if (!base || bytes < sizeof(u16)) return faults;
    // 2^n bytes fit the region, so the highest tested word (index 2^(n-1) - 1) does.
    faults.address = AddressLinesFail(base, AddressLineCount(bytes), bus);
    if (!faults.address) faults.data = DataLinesFail(base, bus);
    return faults;
}

u32 TestHeapAddressLines(u32, u8* addressFault, u8* dataFault) {
    // Held for the whole test, because words of live heap blocks hold patterns until they are
    // restored.
    tKernelLockGuard lock;
    const u8* start = nullptr;
    const u8* end = nullptr;
    HeapArenaBounds(&start, &end);
    auto* base = reinterpret_cast<volatile u16*>(const_cast<u8*>(start));
    const tMemoryLineFaults faults = TestMemoryLines(base, size_t(end - start), kArenaBus);
    // The out bytes are only ever set, so the caller must clear them beforehand.
    if (faults.address && addressFault) *addressFault = 1;
    if (faults.data && dataFault) *dataFault = 1;
    return faults.address || faults.data ? 1 : 0;
}
