// The EMI memory test on a small region of host memory through buses that fail on
// purpose: where it looks, what it reports, and that it leaves the region's words as it
// found them.
#include "factory/emi_test/emi_memory_test.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr size_t kRegionBytes = 64 * 1024;
constexpr size_t kRegionWords = kRegionBytes / 4;

// The faults the buses inject: a word whose writes are lost, a word whose reads have a bit
// flipped (null: none).
const volatile u32* gDeafWord = nullptr;
const volatile u32* gFlippedWord = nullptr;
constexpr u32 kFlippedBit = 1u << 3;

u32 Read(const volatile u32* word) { return word == gFlippedWord ? *word ^ kFlippedBit : *word; }
void Write(volatile u32* word, u32 value) {
    if (word != gDeafWord) *word = value;
}
constexpr tEmiWordBus kBus{&Read, &Write};

u32 gCounter = 0;
i32 Counting() { return i32(++gCounter * 2654435761u); }

class EmiMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        gDeafWord = nullptr;
        gFlippedWord = nullptr;
        gCounter = 0;
        for (size_t i = 0; i < kRegionWords; ++i) region[i] = u32(0xA5000000u + i);
        before = region;
    }
    u8* Bytes() { return reinterpret_cast<u8*>(region.data()); }
    u32* WordAt(size_t byteOffset) { return region.data() + byteOffset / 4; }

    std::vector<u32> region = std::vector<u32>(kRegionWords);
    std::vector<u32> before;
};

TEST_F(EmiMemoryTest, AHealthyRegionPassesAndKeepsItsWordsWhereTheBufferLiesOverTheTestWords) {
    // The buffer covers offsets 4 KB .. 12 KB, so the test words at 4 KB and 8 KB lie in it.
    u32* buffer = WordAt(4096);
    const size_t bufferWords = 8192 / 4;
    const tEmiMemoryResult lines = TestEmiAddressLines(Bytes(), kRegionBytes, buffer, bufferWords, kBus, &Counting);
    EXPECT_TRUE(lines.passed);
    EXPECT_EQ(lines.address, 0u);
    // Every word outside the buffer is as it was; the test words inside it too.
    for (size_t i = 0; i < kRegionWords; ++i) {
        const bool inBuffer = i >= 1024 && i < 3072;
        if (!inBuffer || i == 1024 || i == 2048) {
            ASSERT_EQ(region[i], before[i]) << i;
        }
    }
    const tEmiMemoryResult data = TestEmiDataPattern(Bytes(), buffer, bufferWords, kBus);
    EXPECT_TRUE(data.passed);
}

TEST_F(EmiMemoryTest, ALostWriteIsAnAddressFaultAtItsOffsetAndTheWordsAreRestored) {
    struct tCase {
        size_t deafOffset;
    } cases[] = {{4}, {1024}, {32768}};
    for (const tCase& c : cases) {
        SetUp();
        gDeafWord = WordAt(c.deafOffset);
        std::vector<u32> buffer(256);
        const tEmiMemoryResult r = TestEmiAddressLines(Bytes(), kRegionBytes, buffer.data(), buffer.size(), kBus,
                                                       &Counting);
        EXPECT_FALSE(r.passed) << c.deafOffset;
        EXPECT_EQ(r.address, c.deafOffset);
        EXPECT_EQ(r.read, 0u);
        EXPECT_EQ(r.expected, 0u);
        EXPECT_EQ(region, before) << c.deafOffset;
    }
}

TEST_F(EmiMemoryTest, TheTestWordsLieAtPowersOfTwoFromFourBytesBelowTheRegionSize) {
    std::vector<u32> buffer(16);
    // 2 bytes and 64 KB are not tested: a lost write there passes.
    for (size_t offset : {size_t(0), size_t(8) + 4, kRegionBytes / 2 + 4}) {
        SetUp();
        gDeafWord = WordAt(offset);
        EXPECT_TRUE(TestEmiAddressLines(Bytes(), kRegionBytes, buffer.data(), buffer.size(), kBus, &Counting).passed)
            << offset;
    }
    SetUp();
    gDeafWord = WordAt(kRegionBytes / 2);
    EXPECT_FALSE(TestEmiAddressLines(Bytes(), kRegionBytes, buffer.data(), buffer.size(), kBus, &Counting).passed);
}

TEST_F(EmiMemoryTest, AFlippedBitIsADataFaultWithTheWordReadAndExpected) {
    std::vector<u32> buffer(1000);
    gFlippedWord = &buffer[100];
    const tEmiMemoryResult r = TestEmiDataPattern(Bytes(), buffer.data(), buffer.size(), kBus);
    EXPECT_FALSE(r.passed);
    EXPECT_EQ(r.read ^ r.expected, kFlippedBit);
    EXPECT_EQ(r.read, buffer[100] ^ kFlippedBit);
    EXPECT_EQ(r.address, u32(reinterpret_cast<const u8*>(&buffer[100]) - Bytes()));
}

} // namespace
