/*
 * Runs the block allocator over a call-back that records each live block and can refuse one chosen
 * request. The fixture makes a fresh record before each of its tests and drops it afterwards, then
 * demands that the call-back holds nothing, so a leak in a body shows up in the tear-down. The
 * record itself lives in the same heap, which is why live counts include it. The two tests without
 * the fixture cover creation without an allocator and the 64-bit size arithmetic.
 */
#include "j2k/memory/memory.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/j2k/memory/test_allocator.h"

namespace {

struct MemoryTest : ::testing::Test {
    TestAllocator heap;
    J2kMemory* memory = nullptr;

    void SetUp() override {
        memory = J2kMemoryCreate(TestAllocator::Alloc, &heap, TestAllocator::Free, &heap);
        ASSERT_NE(memory, nullptr);
    }
    // A test that drops the last use itself must set the pointer to null, or the record would be
    // released twice here.
    void TearDown() override {
        if (memory != nullptr) {
            EXPECT_EQ(J2kMemoryRelease(memory), 0);
        }
        EXPECT_TRUE(heap.live.empty());
    }
};

TEST_F(MemoryTest, BlocksCarryAHeaderOfZeroAndTheRequestedSizeAndReleaseClearsThePointer) {
    auto* block = static_cast<uint8_t*>(J2kAlloc(memory, 100));
    ASSERT_NE(block, nullptr);
    // 100 bytes asked plus the 8-byte header make 108; the caller's pointer lies 8 bytes into the
    // host block.
    EXPECT_EQ(heap.lastSize, 108u);
    uint32_t header[2];
    std::memcpy(header, block - 8, 8);
    EXPECT_EQ(header[0], 0u);
    EXPECT_EQ(header[1], 100u);
    EXPECT_EQ(J2kBlockSize(block), 100u);
    EXPECT_TRUE(heap.live.count(block - 8));
    EXPECT_EQ(J2kRelease(memory, block), 0);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(J2kRelease(memory, block), 0); // null does nothing
}

TEST_F(MemoryTest, RequestsOfNothingOrPastThe32BitCallBackGiveNullWithoutAsking) {
    for (uint64_t size : {uint64_t{0}, kJ2kMaxBlock + 1, uint64_t{1} << 32, ~uint64_t{0}}) {
        SCOPED_TRACE(size);
        int before = heap.calls;
        EXPECT_EQ(J2kAlloc(memory, size), nullptr);
        EXPECT_EQ(heap.calls, before);
    }
    // The failing call is numbered from 0, so the count of calls so far names the next one.
    heap.failAt = heap.calls;
    EXPECT_EQ(J2kAlloc(memory, 16), nullptr);
}

TEST_F(MemoryTest, ReallocationKeepsTheContentsZeroesTheRestAndReleasesTheOldBlock) {
    auto* block = static_cast<uint8_t*>(J2kAlloc(memory, 4));
    std::memcpy(block, "abcd", 4);
    auto* grown = static_cast<uint8_t*>(J2kRealloc(memory, block, 8));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(std::memcmp(grown, "abcd\0\0\0\0", 8), 0);
    EXPECT_EQ(heap.live.size(), 2u); // the record and the new block
    heap.failAt = heap.calls;
    EXPECT_EQ(J2kRealloc(memory, grown, 16), nullptr);
    EXPECT_EQ(std::memcmp(grown, "abcd", 4), 0); // the old block stays
    // The failed growth left this block with the caller, so it still has to be given back.
    J2kRelease(memory, grown);
}

// Creation counts as one use and the retain makes two, so the record outlives the first release
// and goes with the second.
TEST_F(MemoryTest, TheRecordFreesItselfWhenItsLastUseIsDropped) {
    J2kMemoryRetain(memory);
    EXPECT_EQ(J2kMemoryRelease(memory), 0);
    EXPECT_EQ(heap.live.size(), 1u);
    EXPECT_EQ(J2kMemoryRelease(memory), 0);
    EXPECT_TRUE(heap.live.empty());
    memory = nullptr;
}

TEST(J2kMemory, NoAllocationCallBackGivesNoRecord) {
    EXPECT_EQ(J2kMemoryCreate(nullptr, nullptr, TestAllocator::Free, nullptr), nullptr);
}

TEST(J2kMemory, SizesOfStreamFieldsAreCheckedIn64Bits) {
    struct Case {
        uint64_t a, b;
        bool fits;
    };
    const Case products[] = {
        {0, ~uint64_t{0}, true},          {65535, 65535, true}, {0xFFFFFFFF, 0xFFFFFFFF, false},
        {1u << 16, 1u << 16, false}, // 4 GiB: one past the largest block
        {(1u << 16) - 1, 1u << 16, true},
    };
    for (const Case& c : products) {
        SCOPED_TRACE(c.a);
        uint64_t out = 0;
        EXPECT_EQ(J2kSizeMul(c.a, c.b, &out), c.fits);
        if (c.fits) {
            EXPECT_EQ(out, c.a * c.b);
        }
    }
    uint64_t out = 0;
    EXPECT_TRUE(J2kSizeAdd(kJ2kMaxBlock - 8, 8, &out));
    EXPECT_FALSE(J2kSizeAdd(kJ2kMaxBlock - 7, 8, &out));
    // The sum wraps to 0 in 64 bits, so a check of the result alone would let it through.
    EXPECT_FALSE(J2kSizeAdd(~uint64_t{0}, 1, &out));
}

} // namespace
