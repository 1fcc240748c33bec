/*
 * Checks CRC and sum functions against known results for one fixed string, at empty, short and
 * wrapping inputs, and against independent calculations over random data. CRC-32 is compared with
 * zlib, and all three CRCs with slow bit-by-bit versions kept here. Those use no tables, so they
 * can serve as a reference when the functions under test are made faster.
 */
#include "lib/serialize/checksum.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace {

const char kCheck[] = "123456789";

// Bit-by-bit references, written from the polynomial definitions.
u8 BitwiseCrc8(const u8* p, size_t n) {
    // The register starts at 0 and is shifted right, lowest bit first, so the polynomial 0x31
    // appears with its bits mirrored, as 0x8C.
    u8 crc = 0;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? static_cast<u8>((crc >> 1) ^ 0x8C) : static_cast<u8>(crc >> 1);
    }
    return crc;
}

u16 BitwiseCrc16(const u8* p, size_t n) {
    u16 crc = 0;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? static_cast<u16>((crc >> 1) ^ 0xA001) : static_cast<u16>(crc >> 1);
    }
    return crc;
}

u32 BitwiseCrc32(const u8* p, size_t n, u32 previous) {
    // Inverting on the way in and out lets a result be passed back as previous: the two inversions
    // cancel and the register goes on where it stopped.
    u32 crc = ~previous;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

TEST(Checksum, StandardCheckValues) {
    EXPECT_EQ(Crc8(kCheck, 9), 0xA1);
    EXPECT_EQ(Crc16(kCheck, 9), 0xBB3D);
    u8 out[4] = {};
    // The four bytes are stored lowest first, and the return value equals the top byte, out[3].
    EXPECT_EQ(Crc32(kCheck, out, 9, 0), 0xCB);
    EXPECT_EQ(out[0], 0x26);
    EXPECT_EQ(out[1], 0x39);
    EXPECT_EQ(out[2], 0xF4);
    EXPECT_EQ(out[3], 0xCB);
    EXPECT_EQ(Crc32Value(kCheck, 9, 0), 0xCBF43926u);
    // The characters have the codes 49 to 57, and 9 * 53 = 477.
    EXPECT_EQ(Sum32(kCheck, 9), 477u);
    EXPECT_EQ(Checksum16(kCheck, 9), 477u);
}

TEST(Checksum, EmptyAndTooShortInputsGiveZero) {
    // Starts at non-zero so that the zeros checked below must have been written by Crc32.
    u8 out[4] = {1, 1, 1, 1};
    EXPECT_EQ(Crc8(kCheck, 0), 0);
    EXPECT_EQ(Crc16(kCheck, 0), 0);
    EXPECT_EQ(Crc32(kCheck, out, 0, 0), 0);
    EXPECT_EQ(out[0] | out[1] | out[2] | out[3], 0);
    EXPECT_EQ(Sum32(kCheck, -5), 0u);
    EXPECT_EQ(Checksum16(kCheck, 0), 0);
    EXPECT_EQ(WordSum32(kCheck, 1), 0u);
    EXPECT_EQ(WordSum16(kCheck, 1), 0);
    EXPECT_EQ(WordSum16(nullptr, 10), 0);
}

TEST(Checksum, SumsWrapAndReadLittleEndianWords) {
    std::vector<u8> ff(1000, 0xFF);
    EXPECT_EQ(Sum32(ff.data(), 1000), 255000u);
    // The 16-bit sum keeps 255000 - 3 * 65536 = 58392.
    EXPECT_EQ(Checksum16(ff.data(), 1000), static_cast<u16>(255000));
    const u8 words[] = {0x01, 0x02, 0x03, 0x04, 0x05};
    EXPECT_EQ(WordSum32(words, 5), 0x0201u + 0x0403u); // the odd byte is not counted
    EXPECT_EQ(WordSum16(ff.data(), 1000), static_cast<u16>(500u * 0xFFFF));
}

TEST(Checksum, RandomBuffersMatchZlibAndBitwiseReferences) {
    // The fixed seed gives the same buffers on every run, so a failure can be repeated.
    std::mt19937 rng(1234);
    std::vector<u8> buf(70000);
    for (auto& b : buf) b = static_cast<u8>(rng());
    for (int round = 0; round < 200; ++round) {
        size_t offset = rng() % 64; // unaligned starts
        size_t n = rng() % (round < 100 ? 40 : 4000);
        const u8* p = buf.data() + offset;
        u32 zlib = static_cast<u32>(crc32(0L, p, static_cast<uInt>(n)));
        ASSERT_EQ(Crc32Value(p, static_cast<i32>(n), 0), zlib) << n;
        ASSERT_EQ(BitwiseCrc32(p, n, 0), zlib) << n;
        ASSERT_EQ(Crc8(p, static_cast<i32>(n)), BitwiseCrc8(p, n)) << n;
        ASSERT_EQ(Crc16(p, static_cast<i32>(n)), BitwiseCrc16(p, n)) << n;

        // Chaining: the CRC of the whole equals the CRC of the tail continued from the head.
        size_t split = n ? rng() % n : 0;
        u32 head = Crc32Value(p, static_cast<i32>(split), 0);
        // Only n = 0 leaves an empty tail, since rng() % n is below n; head is then already the
        // result.
        u32 chained = n - split ? Crc32Value(p + split, static_cast<i32>(n - split), head) : head;
        ASSERT_EQ(chained, zlib) << n << " split " << split;
    }
    // Around the length where long inputs switch to interleaved streams.
    for (size_t n = 1500; n < 1600; ++n) {
        u32 zlib = static_cast<u32>(crc32(0x12345678L, buf.data() + 3, static_cast<uInt>(n)));
        ASSERT_EQ(Crc32Value(buf.data() + 3, static_cast<i32>(n), 0x12345678u), zlib) << n;
    }
    u32 big = static_cast<u32>(crc32(0L, buf.data(), static_cast<uInt>(buf.size())));
    EXPECT_EQ(Crc32Value(buf.data(), static_cast<i32>(buf.size()), 0), big);
}

} // namespace
