// The glue's read, allocation and pixel call-backs.
#include "j2k/glue/memory_image.h"
#include "j2k/glue/rgb565_output.h"
#include "j2k/glue/scratch_arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace {

std::vector<u8> Counting(u32 n) {
    std::vector<u8> v(n);
    std::iota(v.begin(), v.end(), u8(1));
    return v;
}

} // namespace

// The call copies what lies between offset and the end of the image, at most length bytes, and
// returns that count. For offset 4 and length 0xFFFFFFFF a 32-bit sum would wrap to 3, yet the 6
// bytes left are expected.
TEST(J2kReadMemory, CopiesUpToTheEndOfTheImage) {
    const std::vector<u8> data = Counting(10);
    J2kMemoryImage image{data.data(), 10};
    struct Case {
        u32 offset, length, copied;
    } cases[] = {
        {0, 4, 4},   {6, 4, 4},           // ends exactly at the size
        {7, 4, 3},   {9, 100, 1},         // across the end
        {10, 1, 0},  {11, 1, 0},          // at and beyond the end
        {0, 0, 0},   {4, 0xFFFFFFFFu, 6}, // a length that wraps a 32-bit sum
        {0xFFFFFFFFu, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " length " << c.length);
        // 0xEE does not occur among the 10 counted bytes, so a byte written past the returned
        // count is noticed.
        std::vector<u8> out(16, 0xEE);
        EXPECT_EQ(J2kReadMemory(out.data(), c.offset, c.length, &image), c.copied);
        for (u32 i = 0; i < c.copied; ++i) EXPECT_EQ(out[i], data[c.offset + i]);
        for (u32 i = c.copied; i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE);
    }
    std::vector<u8> out(4);
    EXPECT_EQ(J2kReadMemory(out.data(), 0, 4, nullptr), 0u);
}

class J2kArenaAllocTest : public testing::Test {
protected:
    // The arena gets the first 64 of the 128 bytes. The array's alignment matters, because the
    // tests expect the first block at bytes_ itself.
    alignas(16) u8 bytes_[128]{};
    J2kScratchArena arena_{bytes_, bytes_ + 64, bytes_, false};
};

TEST_F(J2kArenaAllocTest, BlocksAreSixteenByteAligned) {
    u8* previous = nullptr;
    for (u32 size : {1u, 3u, 8u}) {
        auto* block = static_cast<u8*>(J2kArenaAlloc(size, &arena_));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
        if (previous) {
            EXPECT_EQ(block - previous, 16);
        }
        previous = block;
    }
    // The three blocks took 16 bytes each, 48 together. A request for zero bytes still gets a
    // block of its own and moves the cursor by 16.
    EXPECT_EQ(J2kArenaAlloc(0, &arena_), bytes_ + 48);
    EXPECT_EQ(arena_.cursor, bytes_ + 64);
    EXPECT_EQ(J2kArenaFree(bytes_, nullptr), 0);
}

TEST_F(J2kArenaAllocTest, FailureLeavesTheCursorAndSticksUntilReset) {
    // 40 rounds up to 48, which leaves 16 of the 64 bytes; 17 rounds up to 32 and no longer fits.
    ASSERT_EQ(J2kArenaAlloc(40, &arena_), bytes_);
    EXPECT_EQ(J2kArenaAlloc(17, &arena_), nullptr);
    EXPECT_EQ(arena_.cursor, bytes_ + 48);
    // Room for 16 is left, but the decode has already run out.
    EXPECT_EQ(J2kArenaAlloc(16, &arena_), nullptr);
    EXPECT_EQ(arena_.cursor, bytes_ + 48);
    // The reset rewinds the cursor and also ends the failed state; otherwise the next request
    // would be refused whatever room there is.
    J2kArenaReset(arena_);
    EXPECT_EQ(J2kArenaAlloc(64, &arena_), bytes_); // an exact fit
    EXPECT_EQ(arena_.cursor, arena_.limit);
}

TEST_F(J2kArenaAllocTest, HugeRequestsDoNotWrapIntoSmallBlocks) {
    // Rounding 0xFFFFFFFF up to a multiple of 16 in 32 bits wraps to 0, which would pass for a
    // tiny request; 65 is simply one byte too many.
    for (u32 size : {0xFFFFFFFFu, 0xFFFFFFF0u, 0xFFFFFFFDu, 65u}) {
        // Failure sticks, so without a reset a later size would be refused because of an earlier
        // one.
        J2kArenaReset(arena_);
        EXPECT_EQ(J2kArenaAlloc(size, &arena_), nullptr) << size;
        EXPECT_EQ(arena_.cursor, bytes_);
    }
}

namespace {

// A 4 x 3 frame inside a larger buffer whose other pixels must stay untouched.
struct GuardedFrame {
    static constexpr u32 kStride = 4, kHeight = 3, kGuard = 8;
    static constexpr u16 kSentinel = 0x5A5A;
    // pixels must stay declared before target, whose initialiser takes its address. A copied
    // GuardedFrame would still point into the original's pixels.
    std::vector<u16> pixels = std::vector<u16>(kGuard + kStride * kHeight + kGuard, kSentinel);
    J2kFrameTarget target{pixels.data() + kGuard, kStride, kHeight, false, {}};

    GuardedFrame() { std::fill_n(target.frame, kStride * kHeight, u16(0)); }
    u16 At(u32 x, u32 y) const { return target.frame[y * kStride + x]; }
    bool GuardsIntact() const {
        for (u32 i = 0; i < kGuard; ++i) {
            if (pixels[i] != kSentinel || pixels[pixels.size() - 1 - i] != kSentinel) return false;
        }
        return true;
    }
};

} // namespace

// Red and blue keep a sample's top five bits, green its top six: 0x87 gives 16 << 11 = 0x8000, 33
// << 5 = 0x0420 and 16. A grey sample fills all three fields, together 0x8430.
TEST(J2kPutRgb565, EachComponentFillsItsOwnField) {
    struct Case {
        bool grey;
        i32 component;
        u8 sample;
        u16 pixel;
    } cases[] = {
        {false, 0, 0xFF, 0xF800}, {false, 1, 0xFF, 0x07E0}, {false, 2, 0xFF, 0x001F},
        {false, 0, 0x87, 0x8000}, {false, 1, 0x87, 0x0420}, {false, 2, 0x87, 0x0010},
        {false, 3, 0xFF, 0x0000}, {false, -1, 0xFF, 0x0000},
        {true, 0, 0xFF, 0xFFFF},  {true, 0, 0x87, 0x8430},  {true, 0, 0x07, 0x0020},
        {true, 1, 0xFF, 0x0000},  {true, 2, 0xFF, 0x0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "grey " << c.grey << " component " << c.component
                                        << " sample " << int(c.sample));
        GuardedFrame f;
        f.target.grey = c.grey;
        J2kPutRgb565(&c.sample, c.component, 1, 2, 1, &f.target);
        EXPECT_EQ(f.At(2, 1), c.pixel);
        EXPECT_EQ(f.At(1, 1), 0);
        EXPECT_EQ(f.At(3, 1), 0);
    }
}

TEST(J2kPutRgb565, ThreeComponentsCombineIntoOnePixel) {
    GuardedFrame f;
    const u8 r = 0xFF, g = 0x00, b = 0xFF;
    J2kPutRgb565(&r, 0, 0, 0, 1, &f.target);
    J2kPutRgb565(&g, 1, 0, 0, 1, &f.target);
    J2kPutRgb565(&b, 2, 0, 0, 1, &f.target);
    EXPECT_EQ(f.At(0, 0), 0xF81F);
}

TEST(J2kPutRgb565, DropsSamplesOutsideTheFrame) {
    // Shifted right by 3 these give 1 to 6, all different and none zero, so a pixel tells which
    // sample it came from.
    const u8 row[6] = {0x08, 0x10, 0x18, 0x20, 0x28, 0x30};
    struct Case {
        i32 row, column, count;
        u32 firstX;   // first pixel written
        u32 written;  // pixels written
        u32 skipped;  // samples skipped at the start
    } cases[] = {
        {0, 0, 4, 0, 4, 0}, {2, 1, 6, 1, 3, 0},  {1, -2, 4, 0, 2, 2}, {1, -6, 6, 0, 0, 0},
        {3, 0, 4, 0, 0, 0}, {-1, 0, 4, 0, 0, 0}, {0, 4, 2, 0, 0, 0},  {0, 0, 0, 0, 0, 0},
        {0, 0x7FFFFFFF, 6, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column << " count "
                                        << c.count);
        GuardedFrame f;
        // Component 2 lands in the lowest bits, so a pixel equals sample >> 3. With column -2 and
        // count 4 two samples fall left of the frame, and pixels 0 and 1 become 3 and 4.
        J2kPutRgb565(row, 2, c.row, c.column, c.count, &f.target);
        EXPECT_TRUE(f.GuardsIntact());
        u32 seen = 0;
        for (u32 y = 0; y < GuardedFrame::kHeight; ++y) {
            for (u32 x = 0; x < GuardedFrame::kStride; ++x) {
                if (f.At(x, y) == 0) continue;
                ++seen;
                EXPECT_EQ(i32(y), c.row);
                ASSERT_GE(x, c.firstX);
                EXPECT_EQ(f.At(x, y), row[c.skipped + x - c.firstX] >> 3);
            }
        }
        // The loop above accepts a frame with nothing drawn; the count is what catches missing
        // pixels.
        EXPECT_EQ(seen, c.written);
    }
}
