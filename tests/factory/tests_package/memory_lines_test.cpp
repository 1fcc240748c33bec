// The address and data line test: on a small region through buses with injected faults
// (the region must come back as it was in every case), and on the heap arena itself.
#include "factory/tests_package/memory_lines.h"

#include "kernel/heap.h"
#include "kernel/heap_poison.h"
#include "factory/tests_package/tests_package.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The region the faulty buses act on: 4096 bytes, 12 address lines.
constexpr size_t kWords = 2048;
u16 gMemory[kWords];
// The word index bit the bus drops, and the data bits the first word cannot store (a
// fault the address patterns, 0x1234 there, do not reach).
size_t gDroppedAddressBit = 0;
u16 gStuckLowBits = 0;

size_t Index(const volatile u16* word) { return size_t(word - gMemory) & ~gDroppedAddressBit; }
u16 BusRead(const volatile u16* word) { return gMemory[Index(word)]; }
void BusWrite(volatile u16* word, u16 value) {
    const size_t i = Index(word);
    gMemory[i] = i == 0 ? u16(value & ~gStuckLowBits) : value;
}
constexpr tMemoryBus kFaultyBus{&BusRead, &BusWrite};

TEST(MemoryLines, CountsTheHalvingsOfTheRegion) {
    EXPECT_EQ(AddressLineCount(0), 0u);
    EXPECT_EQ(AddressLineCount(1), 0u);
    EXPECT_EQ(AddressLineCount(2), 1u);
    EXPECT_EQ(AddressLineCount(3), 1u);
    EXPECT_EQ(AddressLineCount(4096), 12u);
    EXPECT_EQ(AddressLineCount(kHeapArenaBytes), 23u);
}

TEST(MemoryLines, FaultsAreFoundAndTheRegionIsLeftAsItWas) {
    struct tCase {
        const char* what;
        size_t droppedAddressBit;
        u16 stuckLowBits;
        bool address, data;
    };
    for (const tCase& c : {tCase{"healthy", 0, 0, false, false},
                           tCase{"address line 6 stuck", 1u << 6, 0, true, false},
                           tCase{"address line 0 stuck", 1u << 0, 0, true, false},
                           tCase{"data line 15 stuck low", 0, 1u << 15, false, true}}) {
        SCOPED_TRACE(c.what);
        // Contents the faulty memory can hold: no stuck bit set.
        for (size_t i = 0; i < kWords; ++i) gMemory[i] = u16(i * 40503u);
        gMemory[0] &= u16(~c.stuckLowBits);
        const std::vector<u16> before(gMemory, gMemory + kWords);
        gDroppedAddressBit = c.droppedAddressBit;
        gStuckLowBits = c.stuckLowBits;
        const tMemoryLineFaults faults = TestMemoryLines(gMemory, sizeof gMemory, kFaultyBus);
        gDroppedAddressBit = 0;
        gStuckLowBits = 0;
        EXPECT_EQ(faults.address, c.address);
        EXPECT_EQ(faults.data, c.data);
        EXPECT_EQ(std::vector<u16>(gMemory, gMemory + kWords), before);
    }
}

// The arena's words are read past their poisoning, as the test itself reaches them.
FF_HEAP_UNCHECKED std::vector<u16> ArenaLineWords() {
    const u8* base = nullptr;
    const u8* end = nullptr;
    HeapArenaBounds(&base, &end);
    const auto* words = reinterpret_cast<const volatile u16*>(base);
    std::vector<u16> out;
    for (u32 k = 0; k < AddressLineCount(size_t(end - base)); ++k) out.push_back(u16(words[(size_t(1) << k) - 1]));
    return out;
}

TEST(MemoryLines, TheHeapArenaPassesAndKeepsItsWords) {
    void* block = MemAlloc(64); // the arena exists
    ASSERT_NE(block, nullptr);
    const std::vector<u16> before = ArenaLineWords();
    ASSERT_EQ(before.size(), 23u);
    u8 addressFault = 0, dataFault = 0;
    EXPECT_EQ(TestHeapAddressLines(0, &addressFault, &dataFault), 0u);
    EXPECT_EQ(addressFault, 0);
    EXPECT_EQ(dataFault, 0);
    EXPECT_EQ(ArenaLineWords(), before);
    EXPECT_EQ(HeapCheck(), nullptr);
    MemFree(block);
}

} // namespace
