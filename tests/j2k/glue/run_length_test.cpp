/*
 * Checks a byte run-length coder in both directions. Two equal bytes in a row are followed by a
 * count of further repeats, while other bytes stand for themselves. The helpers call the coder
 * with a local out buffer and copy the outcome into a plain value, which the tests compare with
 * hand-written streams or feed back in. A failed call is expected to return -1, leave the buffer
 * null and set the length to 0.
 */
#include "j2k/glue/run_length.h"

#include "kernel/heap.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace run_length_test {

namespace {

using Bytes = std::vector<u8>;

struct Compressed {
    i32 result;
    Bytes bytes;
    // A successful empty result and a failure both leave bytes empty; this tells them apart.
    bool outIsNull;
};

Compressed Compress(const Bytes& input) {
    tRleBuffer out;
    // Starts nonzero so that a failed call has to write the 0 itself.
    u32 length = 12345;
    i32 result = RleCompress(out, length, input.data(), u32(input.size()));
    Compressed c{result, {}, out.Get() == nullptr};
    if (out) c.bytes.assign(out.Get(), out.Get() + length);
    else EXPECT_EQ(length, 0u);
    return c;
}

Compressed Expand(const Bytes& input, u32 expected) {
    tRleBuffer out;
    u32 length = expected;
    i32 result = RleExpand(input.data(), u32(input.size()), out, length);
    Compressed c{result, {}, out.Get() == nullptr};
    if (out) c.bytes.assign(out.Get(), out.Get() + length);
    else EXPECT_EQ(length, 0u);
    return c;
}

constexpr u8 A = 0x41, B = 0x42;

} // namespace

TEST(RunLength, CompressesRunsIntoCountedGroups) {
    struct Case {
        const char* name;
        Bytes input;
        Bytes output;
    } cases[] = {
        {"four equal bytes", {A, A, A, A}, {A, A, 2}},
        {"run then other byte", {A, A, A, B}, {A, A, 1, B}},
        {"single byte", {A}, {A}},
        {"no repeats", {A, B, A, B}, {A, B, A, B}},
        {"byte after count starts the comparison", {A, A, A, B, B, B}, {A, A, 1, B, B, 1}},
        {"empty input", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Compressed r = Compress(c.input);
        EXPECT_EQ(r.result, 0);
        EXPECT_FALSE(r.outIsNull);
        EXPECT_EQ(r.bytes, c.output);
    }
}

TEST(RunLength, LongRunsTakeSeveralGroups) {
    Compressed r = Compress(Bytes(300, A));
    ASSERT_EQ(r.result, 0);
    // A count byte stops at 255, so the first group covers 2 + 255 = 257 bytes and the second the
    // remaining 2 + 41 = 43.
    EXPECT_EQ(r.bytes, (Bytes{A, A, 255, A, A, 41}));
    Compressed back = Expand(r.bytes, 300);
    ASSERT_EQ(back.result, 0);
    EXPECT_EQ(back.bytes, Bytes(300, A));
}

TEST(RunLength, CompressionThatWouldGrowFails) {
    // A bare pair costs a count byte: A A B would become A A 0 B, four bytes for three. Equal size
    // is still accepted, as A A A B shows above.
    const Bytes growing[] = {{A, A, B}, {A, A}, {B, A, A}, {A, B, B, A, A}};
    for (const Bytes& input : growing) {
        Compressed r = Compress(input);
        EXPECT_EQ(r.result, -1);
        EXPECT_TRUE(r.outIsNull);
    }
}

TEST(RunLength, FailureReleasesWhatTheOutBufferHeld) {
    u32 before = HeapBytesInUse();
    {
        tRleBuffer out;
        u32 length = 0;
        const Bytes good{A, A, A, A};
        ASSERT_EQ(RleCompress(out, length, good.data(), 4), 0);
        ASSERT_TRUE(out);
        const Bytes bad{A, A};
        EXPECT_EQ(RleCompress(out, length, bad.data(), 2), -1);
        EXPECT_FALSE(out);
        EXPECT_EQ(length, 0u);
    }
    // The inner scope has ended the buffer's life before the heap is measured again.
    EXPECT_EQ(HeapBytesInUse(), before);
}

// A A 2 stands for exactly 4 bytes, so 5 and 3 are both refused. A pair needs its count byte even
// when the output is already full.
TEST(RunLength, ExpandRefusesMalformedOrMismatchedInput) {
    struct Case {
        const char* name;
        Bytes input;
        u32 expected;
    } cases[] = {
        {"expected length too long", {A, A, 2}, 5},
        {"expected length too short", {A, A, 2}, 3},
        {"count runs past the output", {A, A, 200}, 10},
        {"count byte missing", {A, A}, 2},
        {"input left after the output is full", {A, B, A}, 2},
        {"zero expected with input", {A}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Compressed r = Expand(c.input, c.expected);
        EXPECT_EQ(r.result, -1);
        EXPECT_TRUE(r.outIsNull);
    }
}

// After a count the next byte starts a new group even if it equals the run: 257 + 3 gives the 260
// bytes.
TEST(RunLength, ExpandsHandWrittenStreams) {
    struct Case {
        const char* name;
        Bytes input;
        Bytes output;
    } cases[] = {
        {"zero count", {A, A, 0, B}, {A, A, B}},
        {"plain byte after a count equal to the run", {A, A, 255, A, A, 1}, Bytes(260, A)},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Compressed r = Expand(c.input, u32(c.output.size()));
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.bytes, c.output);
    }
}

TEST(RunLength, RandomDataRoundTrips) {
    std::mt19937 random(25);
    u32 before = HeapBytesInUse();
    int compressed = 0;
    for (int round = 0; round < 400; ++round) {
        // Short alphabets and long runs make compressible data; wide ones mostly do not.
        u32 size = random() % 2000;
        u32 alphabet = 1 + random() % (round % 2 ? 3 : 256);
        u32 runLimit = 1 + random() % 600;
        Bytes input;
        while (input.size() < size) {
            u8 b = u8(random() % alphabet);
            input.insert(input.end(), std::min<size_t>(1 + random() % runLimit, size - input.size()), b);
        }
        Compressed c = Compress(input);
        // Refusing data that would grow is a valid outcome, so the round ends here.
        if (c.result != 0) {
            EXPECT_TRUE(c.outIsNull);
            continue;
        }
        ++compressed;
        EXPECT_LE(c.bytes.size(), input.size());
        Compressed back = Expand(c.bytes, u32(input.size()));
        ASSERT_EQ(back.result, 0) << "round " << round;
        ASSERT_EQ(back.bytes, input) << "round " << round;
        // For an empty input the size less one would wrap to 0xFFFFFFFF.
        if (!input.empty()) {
            EXPECT_EQ(Expand(c.bytes, u32(input.size()) - 1).result, -1);
        }
    }
    // Without this the test would pass even if every round had been refused.
    EXPECT_GT(compressed, 100);
    EXPECT_EQ(HeapBytesInUse(), before);
}

} // namespace run_length_test
