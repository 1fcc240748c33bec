#include "factory/emi_test/emi_memory_test.h"

#include "kernel/heap.h"
#include "kernel/heap_poison.h"
#include "kernel/kernel_lock.h"
#include "kernel/random.h"

#include <cstdint>

namespace {

constexpr u32 kFirstLine = 2;
constexpr u32 kMaxLines = 50;
constexpr u32 kPatternSeed = 42;
constexpr size_t kBlockBytes = size_t(1) << 20;
constexpr u32 kMaxExtraBlocks = 128;

// The arena's test words lie in other tasks' blocks, chunk headers and free space: they
// are reached past the sanitizer's poisoning, which therefore stays as it was.
constexpr tEmiWordBus kArenaBus{&ReadHeapWordUnchecked<u32>, &WriteHeapWordUnchecked<u32>};

i32 SharedRandom() { return GlobalRandom().Next(); }

// Lines k with 2^k below the smallest power of two that holds the region.
u32 LineEnd(size_t bytes) {
    u32 n = 0;
    while (n < kMaxLines && (size_t(1) << n) < bytes) ++n;
    return n;
}

volatile u32* LineWord(u8* region, u32 k) { return reinterpret_cast<volatile u32*>(region + (size_t(1) << k)); }

u32 Offset(const u8* region, const volatile void* p) {
    return u32(reinterpret_cast<const volatile u8*>(p) - reinterpret_cast<const volatile u8*>(region));
}

// A test word lies 2^k bytes (kFirstLine <= k < end) from the region's start.
bool IsLineWord(const u8* region, u32 end, const volatile u32* p) {
    const auto at = reinterpret_cast<uintptr_t>(p);
    const auto base = reinterpret_cast<uintptr_t>(region);
    if (at < base) return false;
    const uintptr_t offset = at - base;
    return offset >= (uintptr_t(1) << kFirstLine) && offset < (uintptr_t(1) << end) && (offset & (offset - 1)) == 0;
}

} // namespace

tEmiMemoryResult TestEmiAddressLines(u8* region, size_t bytes, u32* buffer, size_t bufferWords,
                                     const tEmiWordBus& bus, i32 (*random)()) {
    tEmiMemoryResult result;
    const u32 end = LineEnd(bytes);
    u32 saved[kMaxLines] = {};
    for (u32 pass = 0; pass < 2 && result.passed; ++pass) {
        auto testWord = [pass](u32 k) { return pass == 0 ? k : ~k; };
        for (u32 k = kFirstLine; k < end; ++k) {
            saved[k] = bus.read(LineWord(region, k));
            bus.write(LineWord(region, k), testWord(k));
        }
        for (size_t i = 0; i < bufferWords; ++i) {
            volatile u32* word = buffer + i;
            if (!IsLineWord(region, end, word)) bus.write(word, u32(random()));
        }
        for (u32 k = kFirstLine; k < end && result.passed; ++k) {
            if (bus.read(LineWord(region, k)) == testWord(k)) continue;
            result.passed = false;
            result.address = Offset(region, LineWord(region, k));
        }
        // Backwards, so that a word an address fault aliases ends with its own value.
        for (u32 k = end; k-- > kFirstLine;) bus.write(LineWord(region, k), saved[k]);
    }
    return result;
}

tEmiMemoryResult TestEmiDataPattern(const u8* region, u32* buffer, size_t bufferWords, const tEmiWordBus& bus) {
    tEmiMemoryResult result;
    tRandom writer;
    tRandom checker;
    writer.Seed(kPatternSeed);
    checker.Seed(kPatternSeed);
    for (size_t i = 0; i < bufferWords; ++i) bus.write(buffer + i, u32(writer.Next()));
    for (size_t i = 0; i < bufferWords; ++i) {
        const u32 expected = u32(checker.Next());
        const u32 read = bus.read(buffer + i);
        if (read == expected) continue;
        result.passed = false;
        result.address = Offset(region, buffer + i);
        result.read = read;
        result.expected = expected;
        break;
    }
    return result;
}

tEmiMemoryResult RunEmiMemoryTest(i32 (*random)()) {
    const u8* start = nullptr;
    const u8* end = nullptr;
    HeapArenaBounds(&start, &end);
    auto* buffer = static_cast<u32*>(ArenaAlloc(kBlockBytes));
    if (!buffer || !start) {
        ArenaFree(buffer);
        return {};
    }
    // The further blocks only hold the heap while the test runs.
    void* blocks[kMaxExtraBlocks] = {};
    u32 count = 0;
    while (count < kMaxExtraBlocks) {
        void* block = ArenaAlloc(kBlockBytes);
        if (!block) break;
        if (static_cast<const u8*>(block) + 2 * kBlockBytes > end) {
            ArenaFree(block);
            break;
        }
        blocks[count++] = block;
    }
    u8* region = const_cast<u8*>(start);
    const size_t words = kBlockBytes / sizeof(u32);
    tEmiMemoryResult result;
    {
        // Nothing else runs while the words of other blocks hold test values.
        tKernelLockGuard lock;
        result = TestEmiAddressLines(region, size_t(end - start), buffer, words, kArenaBus,
                                     random ? random : &SharedRandom);
    }
    if (result.passed) result = TestEmiDataPattern(region, buffer, words, kArenaBus);
    for (u32 i = 0; i < count; ++i) ArenaFree(blocks[i]);
    ArenaFree(buffer);
    return result;
}
