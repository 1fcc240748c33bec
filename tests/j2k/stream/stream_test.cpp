/*
 * Checks how reads through a view reach the caller's read call-back: in cached blocks or directly,
 * at the end of the input, and when memory runs out. A view reads from a stream, the stream from a
 * reader and the reader from Input, whose log shows which requests arrived. Tests on the fixture
 * call Open first to build this chain, and TearDown takes it apart and checks that no block stays
 * allocated. The two plain tests make their own memory record, since one needs a stream that is
 * refused and the other a reader without a call-back.
 */
#include "j2k/stream/stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "j2k/api/results.h"
#include "j2k/memory/memory.h"
#include "tests/j2k/memory/test_allocator.h"

namespace {

// An input of patterned bytes that records every read the decoder makes.
struct Input {
    std::vector<uint8_t> bytes;
    std::vector<std::pair<uint32_t, uint32_t>> reads; // offset, length

    explicit Input(size_t size) : bytes(size) {
        // i * 7 alone repeats every 256 bytes, which would make all 1024-byte blocks alike and
        // hide a read from the wrong one. The second term shifts the pattern: byte 0 is 0, byte
        // 256 is 1 and byte 1024 is 4.
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
    }

    static uint32_t Read(void* dest, uint32_t offset, uint32_t length, void* context) {
        auto* self = static_cast<Input*>(context);
        // Logged before the range check, so requests past the end are counted too.
        self->reads.emplace_back(offset, length);
        if (offset >= self->bytes.size()) return 0;
        // Returns what is left when the request runs over the end: 16 bytes at 24990 of 25000 give
        // 10.
        uint32_t n = std::min<uint64_t>(length, self->bytes.size() - offset);
        std::memcpy(dest, self->bytes.data() + offset, n);
        return n;
    }
};

struct StreamTest : ::testing::Test {
    TestAllocator heap;
    J2kMemory* memory = nullptr;
    J2kReader* reader = nullptr;
    J2kStream* stream = nullptr;
    J2kView* view = nullptr;
    // 24 blocks of 1024 bytes and 424 more, so the input does not end on a block boundary. A test
    // that wants other bytes replaces them before Open.
    Input input{25000};

    void Open(uint32_t mode, uint32_t blockSize) {
        // Each object is made from the ones before it, so this order is fixed and TearDown goes
        // through it backwards.
        memory = J2kMemoryCreate(TestAllocator::Alloc, &heap, TestAllocator::Free, &heap);
        reader = J2kReaderCreate(memory, Input::Read, &input);
        ASSERT_EQ(J2kStreamCreate(memory, reader, mode, blockSize, &stream), kJ2kOk);
        view = J2kViewCreate(memory, stream);
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        J2kViewDestroy(view);
        J2kStreamDestroy(stream);
        J2kReaderRelease(reader);
        J2kMemoryRelease(memory);
        // Runs after each fixture test, so these also check for leaks, including the one with a
        // failed allocation.
        EXPECT_TRUE(heap.live.empty());
    }
    std::vector<uint8_t> Expected(size_t from, size_t length) {
        return {input.bytes.begin() + from, input.bytes.begin() + from + length};
    }
};

TEST_F(StreamTest, CachedBlocksAreFetchedOnceWhateverTheReadsCross) {
    Open(kJ2kStreamCached, 0); // 0 gives 1024-byte blocks
    EXPECT_EQ(stream->blockSize, 1024u);
    struct Read {
        uint32_t at, length;
    };
    // The first read crosses from block 0 into block 1 and the third covers bytes 3000 to 5999, in
    // blocks 2 to 5. After that all six blocks are held, and the last four reads must come from
    // the cache.
    const Read reads[] = {{1020, 8}, {0, 1},       {3000, 3000}, {1023, 1},
                          {1024, 1}, {5000, 1000}, {100, 2900}};
    for (const Read& r : reads) {
        SCOPED_TRACE(r.at);
        std::vector<uint8_t> got(r.length);
        ASSERT_EQ(J2kReadBytes(view, r.at, got.data(), r.length), kJ2kOk);
        EXPECT_EQ(got, Expected(r.at, r.length));
    }
    std::map<uint32_t, int> fetches;
    for (auto [offset, length] : input.reads) {
        // The call-back sees whole blocks at block boundaries, whatever offset and length the view
        // was asked for.
        EXPECT_EQ(offset % 1024, 0u);
        EXPECT_EQ(length, 1024u);
        ++fetches[offset];
    }
    EXPECT_EQ(fetches.size(), 6u); // blocks 0 to 5
    for (auto [offset, count] : fetches)
        EXPECT_EQ(count, 1) << offset;
    // One past the furthest byte read, 3000 + 3000, and not the end of the last fetched block,
    // which is 6144.
    EXPECT_EQ(stream->highest, 6000u);
}

TEST_F(StreamTest, TheEndOfTheInputGivesShortReadsAndFieldsPastItGiveMinus2) {
    Open(kJ2kStreamCached, kJ2kStreamBlockSize);
    uint8_t buffer[16];
    uint32_t copied = 0;
    EXPECT_EQ(J2kReadSome(view, 24990, buffer, 16, &copied), kJ2kOk);
    EXPECT_EQ(copied, 10u);
    EXPECT_EQ(J2kReadSome(view, 25000, buffer, 16, &copied), kJ2kOk);
    EXPECT_EQ(copied, 0u);
    EXPECT_EQ(J2kReadSome(view, 1u << 30, buffer, 16, &copied), kJ2kOk);
    EXPECT_EQ(copied, 0u);
    uint32_t u32 = 0;
    uint16_t u16 = 0;
    uint8_t u8 = 0;
    // Bytes 24997 to 24999 are only three of the four needed. A field is read whole or fails,
    // unlike J2kReadSome, which succeeds and reports how much it copied.
    EXPECT_EQ(J2kReadU32(view, 24997, &u32), kJ2kShortRead);
    EXPECT_EQ(J2kReadU16(view, 24999, &u16), kJ2kShortRead);
    EXPECT_EQ(J2kReadU8(view, 25000, &u8), kJ2kShortRead);
    EXPECT_EQ(J2kReadU8(view, 24999, &u8), kJ2kOk);
    // Running past the end is an ordinary result for the caller and does not mark the view as
    // failed.
    EXPECT_EQ(view->failure, kJ2kOk);
    // Beyond the 32-bit offsets of the read call-back nothing is asked.
    size_t before = input.reads.size();
    // Cut to 32 bits this offset would become 2 * kJ2kStreamBlockSize. The unchanged number of
    // reads shows that it is not wrapped round to a low block.
    EXPECT_EQ(J2kReadSome(view, (uint64_t{1} << 32) + 2 * kJ2kStreamBlockSize, buffer, 16, &copied),
              kJ2kOk);
    EXPECT_EQ(copied, 0u);
    EXPECT_EQ(input.reads.size(), before);
}

TEST_F(StreamTest, FieldsAreReadMostSignificantByteFirst) {
    input.bytes = {0x12, 0x34, 0x56, 0x78, 0x9A};
    Open(kJ2kStreamDirect, kJ2kStreamBlockSize);
    uint32_t u32 = 0;
    uint16_t u16 = 0;
    uint8_t u8 = 0;
    // Starts at an odd offset and ends with the last byte of the input, so neither alignment nor a
    // byte to spare is needed.
    ASSERT_EQ(J2kReadU32(view, 1, &u32), kJ2kOk);
    EXPECT_EQ(u32, 0x3456789Au);
    ASSERT_EQ(J2kReadU16(view, 0, &u16), kJ2kOk);
    EXPECT_EQ(u16, 0x1234u);
    ASSERT_EQ(J2kReadU8(view, 4, &u8), kJ2kOk);
    EXPECT_EQ(u8, 0x9Au);
}

TEST_F(StreamTest, DirectModeAsksTheCallerForEveryRead) {
    Open(kJ2kStreamDirect, kJ2kStreamBlockSize);
    uint8_t buffer[4];
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(J2kReadBytes(view, 10, buffer, 4), kJ2kOk);
    ASSERT_EQ(input.reads.size(), 3u);
    // The request is passed on with its own offset and length, not widened to a block.
    EXPECT_EQ(input.reads[0], std::make_pair(10u, 4u));
    EXPECT_EQ(heap.live.size(), 4u); // record, reader, stream, view: no cache blocks
}

TEST_F(StreamTest, ACacheBlockThatCannotBeMadeGivesMinus1AndIsKeptByTheView) {
    Open(kJ2kStreamCached, kJ2kStreamBlockSize);
    // Makes the next allocation fail. It is set after Open so that the four objects can be made;
    // the next allocation is then the cache block for the first read.
    heap.failAt = heap.calls;
    uint32_t value = 0;
    EXPECT_EQ(J2kReadU32(view, 0, &value), kJ2kNoMemory);
    EXPECT_EQ(view->failure, kJ2kNoMemory);
    uint8_t byte = 0;
    // Lies in another block, which needs an allocation of its own, and that one succeeds. The view
    // still keeps the first failure, so a caller can check once after a series of reads.
    EXPECT_EQ(J2kViewCopy(view, &byte, 20000, 1), 1u); // later reads work again
    EXPECT_EQ(view->failure, kJ2kNoMemory);
}

TEST(J2kStream, ABlockPoolModeIsRefused) {
    TestAllocator heap;
    J2kMemory* memory = J2kMemoryCreate(TestAllocator::Alloc, &heap, TestAllocator::Free, &heap);
    // Starts as a non-null value to show that a refused create sets the pointer to null.
    J2kStream* stream = reinterpret_cast<J2kStream*>(1);
    EXPECT_EQ(J2kStreamCreate(memory, nullptr, 2, 0, &stream), kJ2kInconsistent);
    EXPECT_EQ(stream, nullptr);
    J2kMemoryRelease(memory);
    EXPECT_TRUE(heap.live.empty());
}

TEST(J2kStream, AReaderWithoutACallBackYieldsNothing) {
    TestAllocator heap;
    J2kMemory* memory = J2kMemoryCreate(TestAllocator::Alloc, &heap, TestAllocator::Free, &heap);
    J2kReader* reader = J2kReaderCreate(memory, nullptr, nullptr);
    uint8_t byte = 0;
    EXPECT_EQ(J2kReaderRead(reader, &byte, 0, 1), 0u);
    J2kReaderRelease(reader);
    J2kMemoryRelease(memory);
    EXPECT_TRUE(heap.live.empty());
}

} // namespace
