// The row copiers at every nibble parity and the wrapped-rectangle split.
#include "graphics/blit/row_copiers.h"
#include "graphics/blit/wrapped_rect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// Plain 4-bit copies at all four parity pairs and widths 0..9 equal a nibble-by-nibble
// copy and touch no nibble outside the rectangle.
TEST(BlitCopiers, PlainNibbleCopiesAtEveryParityCopyExactlyTheRectangle) {
    for (i32 dx = 0; dx < 2; ++dx)
        for (i32 sx = 0; sx < 2; ++sx)
            for (i32 w = 0; w < 10; ++w) {
                SCOPED_TRACE(testing::Message() << "dx " << dx << " sx " << sx << " w " << w);
                std::vector<u8> s(8 * 3), d(8 * 3, 0xEE);
                for (size_t i = 0; i < s.size(); ++i) s[i] = u8(i * 37 + 11);
                const tPixelPlane src{s.data(), 16, 16, 3, false};
                const tPixelPlane dst{d.data(), 16, 16, 3, false};
                std::vector<u8> expect = d;
                const tPixelPlane ref{expect.data(), 16, 16, 3, false};
                for (i32 y = 0; y < 2; ++y)
                    for (i32 x = 0; x < w; ++x) ref.Put(dx + 3 + x, 1 + y, src.Get(sx + 1 + x, y));
                CopyPlain(dst, src, tCopyRect{dx + 3, 1, sx + 1, 0, w, 2}, nullptr);
                EXPECT_EQ(d, expect);
            }
}

// Long rows take the block paths (16-byte blocks, pairs of them, 64-byte wide blocks and
// the overlapping last block): every width up to 300 nibbles at all four parity pairs
// equals a nibble-by-nibble copy and leaves the nibbles around the rectangle alone.
TEST(BlitCopiers, LongNibbleCopiesAtEveryParityCopyExactlyTheRectangle) {
    constexpr i32 kWidth = 320;
    std::vector<u8> s(kWidth / 2 * 3);
    for (size_t i = 0; i < s.size(); ++i) s[i] = u8(i * 37 + 11 + (i >> 8));
    const tPixelPlane src{s.data(), kWidth, kWidth, 3, false};
    for (i32 dx = 0; dx < 2; ++dx)
        for (i32 sx = 0; sx < 2; ++sx)
            for (i32 w = 0; w <= 300; ++w) {
                SCOPED_TRACE(testing::Message() << "dx " << dx << " sx " << sx << " w " << w);
                std::vector<u8> d(s.size(), 0xEE);
                const tPixelPlane dst{d.data(), kWidth, kWidth, 3, false};
                std::vector<u8> expect = d;
                const tPixelPlane ref{expect.data(), kWidth, kWidth, 3, false};
                for (i32 y = 0; y < 2; ++y)
                    for (i32 x = 0; x < w; ++x) ref.Put(dx + 5 + x, 1 + y, src.Get(sx + 3 + x, y));
                CopyPlain(dst, src, tCopyRect{dx + 5, 1, sx + 3, 0, w, 2}, nullptr);
                ASSERT_EQ(d, expect);
            }
}

// Long rows read their source in aligned lanes past a first block: at every source and
// destination address within 64 bytes, all four parity pairs and widths up to 400
// nibbles, a row equals a nibble-by-nibble copy and leaves the nibbles around it alone.
TEST(BlitCopiers, NibbleRowsAtEveryAlignmentCopyExactlyTheRow) {
    constexpr i32 kWidth = 420;
    constexpr size_t kRowBytes = kWidth / 2;
    alignas(64) u8 source[64 + kRowBytes];
    alignas(64) u8 target[64 + kRowBytes];
    for (size_t i = 0; i < sizeof source; ++i) source[i] = u8(i * 37 + 11 + (i >> 8));
    for (size_t offset = 0; offset < 64; ++offset) {
        const size_t targetOffset = offset * 7 % 64;
        const tPixelPlane src{source + offset, kWidth, kWidth, 1, false};
        for (i32 dx = 0; dx < 2; ++dx)
            for (i32 sx = 0; sx < 2; ++sx)
                for (i32 w = 1; w <= 400; ++w) {
                    SCOPED_TRACE(testing::Message() << "offset " << offset << " dx " << dx << " sx "
                                                    << sx << " w " << w);
                    std::fill(std::begin(target), std::end(target), u8(0xEE));
                    const tPixelPlane dst{target + targetOffset, kWidth, kWidth, 1, false};
                    std::vector<u8> expect(std::begin(target), std::end(target));
                    const tPixelPlane ref{expect.data() + targetOffset, kWidth, kWidth, 1, false};
                    for (i32 x = 0; x < w; ++x) ref.Put(dx + x, 0, src.Get(sx + 3 + x, 0));
                    CopyPlain(dst, src, tCopyRect{dx, 0, sx + 3, 0, w, 1}, nullptr);
                    ASSERT_TRUE(std::equal(expect.begin(), expect.end(), std::begin(target)));
                }
    }
}

// Rectangles nearly as wide as the plane go as one run across their rows: at all four
// parity pairs, widths up to the whole row, row counts over the run's length and two
// pitches, they equal a nibble-by-nibble copy and keep every nibble between the rows.
TEST(BlitCopiers, WideNibbleRectanglesAtEveryParityCopyExactlyTheRectangle) {
    for (i32 pitch : {64, 320})
        for (i32 h : {2, 3, 70})
            for (i32 dx = 0; dx < 2; ++dx)
                for (i32 sx = 0; sx < 2; ++sx)
                    for (i32 w = pitch - 22; w <= pitch - std::max(dx, sx); ++w) {
                        SCOPED_TRACE(testing::Message() << "pitch " << pitch << " h " << h << " dx "
                                                        << dx << " sx " << sx << " w " << w);
                        const size_t bytes = size_t(pitch / 2) * size_t(h + 2);
                        std::vector<u8> s(bytes), d(bytes);
                        for (size_t i = 0; i < bytes; ++i) {
                            s[i] = u8(i * 37 + 11 + (i >> 8));
                            d[i] = u8(i * 91 + 5);
                        }
                        const tPixelPlane src{s.data(), u32(pitch), pitch, h + 2, false};
                        const tPixelPlane dst{d.data(), u32(pitch), pitch, h + 2, false};
                        std::vector<u8> expect = d;
                        const tPixelPlane ref{expect.data(), u32(pitch), pitch, h + 2, false};
                        for (i32 y = 0; y < h; ++y)
                            for (i32 x = 0; x < w; ++x) ref.Put(dx + x, 1 + y, src.Get(sx + x, y));
                        CopyPlain(dst, src, tCopyRect{dx, 1, sx, 0, w, h}, nullptr);
                        ASSERT_EQ(d, expect);
                    }
}

// The transparent copy (2 -> 9, 3 -> 10, 1 skipped) at both parities onto 4 bpp, and onto
// 8 bpp where values go on the grey ramp.
TEST(BlitCopiers, MappedCopiesSkipTransparentValuesAtEveryParity) {
    std::vector<u8> s = {0x12, 0x34, 0x51, 0x1F};
    const tPixelPlane src{s.data(), 8, 8, 1, false};
    for (i32 dx = 0; dx < 2; ++dx) {
        std::vector<u8> d(5, 0x77);
        const tPixelPlane dst{d.data(), 10, 10, 1, false};
        tValueMap map;
        MapImageColours(map, false, false, 9, 10);
        CopyMapped(dst, src, tCopyRect{dx, 0, 0, 0, 8, 1}, map);
        const u8 want[8] = {7, 9, 10, 4, 5, 7, 7, 15}; // 1 keeps the background 7
        for (i32 x = 0; x < 8; ++x) EXPECT_EQ(dst.Get(dx + x, 0), want[x]) << dx << " " << x;
        EXPECT_EQ(dst.Get(dx + 8, 0), 7);
        if (dx) {
            EXPECT_EQ(dst.Get(0, 0), 7);
        }
    }
    std::vector<u8> d8(8, 200);
    const tPixelPlane dst8{d8.data(), 8, 8, 1, true};
    tValueMap map;
    MapImageColours(map, false, true, 190, 1); // a colour of 1 is transparent too
    CopyMapped(dst8, src, tCopyRect{0, 0, 0, 0, 8, 1}, map);
    EXPECT_EQ(d8, (std::vector<u8>{200, 190, 200, 20, 21, 200, 200, 31}));
}

// 8 bpp onto 4 bpp (the chart's canvas onto the screen) through a map with skipped values,
// at every destination and source parity and odd and even widths, against pixel by pixel.
TEST(BlitCopiers, MappedEightBitRowsOntoFourBitMatchPixelByPixel) {
    tValueMap map;
    for (u32 v = 0; v < 256; ++v) map.out[v] = v % 7 == 3 ? tValueMap::kSkip : u16(v % 16);
    constexpr i32 kPitch = 20, kRows = 3;
    std::vector<u8> s(size_t(kPitch) * kRows);
    for (size_t i = 0; i < s.size(); ++i) s[i] = u8(i * 53 + 7);
    const tPixelPlane src{s.data(), kPitch, kPitch, kRows, true};
    for (i32 dx = 0; dx < 2; ++dx)
        for (i32 sx = 0; sx < 2; ++sx)
            for (i32 w = 1; w <= 9; ++w) {
                std::vector<u8> d(size_t(kPitch / 2) * kRows, 0x5A);
                const tPixelPlane dst{d.data(), kPitch, kPitch, kRows, false};
                std::vector<u8> expect = d;
                const tPixelPlane ref{expect.data(), kPitch, kPitch, kRows, false};
                for (i32 y = 0; y < 2; ++y)
                    for (i32 x = 0; x < w; ++x) {
                        const u16 v = map.out[src.Get(sx + x, y)];
                        if (v != tValueMap::kSkip) ref.Put(dx + x, 1 + y, u8(v));
                    }
                CopyMapped(dst, src, tCopyRect{dx, 1, sx, 0, w, 2}, map);
                ASSERT_EQ(d, expect) << dx << " " << sx << " " << w;
            }
}

// A plain copy of 8 bpp onto 4 bpp takes each value's grey from the palette (the low 4
// bits without one), at every parity and width (short rows, and rows long enough for the
// 64-pixel steps of wide lanes with the remainder after them), and touches nothing
// outside the rectangle.
TEST(BlitCopiers, PlainEightBitRowsOntoFourBitTakeThePalettesGreys) {
    tPaletteGreys palette;
    for (u32 v = 0; v < 256; ++v) palette.grey[v] = u8((v * 7 + 3) % 16);
    constexpr i32 kPitch = 264, kRows = 3;
    std::vector<u8> s(size_t(kPitch) * kRows);
    for (size_t i = 0; i < s.size(); ++i) s[i] = u8(i * 53 + 7);
    const tPixelPlane src{s.data(), kPitch, kPitch, kRows, true};
    for (const tPaletteGreys* greys : {static_cast<const tPaletteGreys*>(&palette), static_cast<const tPaletteGreys*>(nullptr)})
        for (i32 dx = 0; dx < 2; ++dx)
            for (i32 sx = 0; sx < 2; ++sx)
                for (i32 w : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 63, 64, 65, 66, 67, 127, 128, 129, 200, 261}) {
                    std::vector<u8> d(size_t(kPitch / 2) * kRows, 0x5A);
                    const tPixelPlane dst{d.data(), kPitch, kPitch, kRows, false};
                    std::vector<u8> expect = d;
                    const tPixelPlane ref{expect.data(), kPitch, kPitch, kRows, false};
                    for (i32 y = 0; y < 2; ++y)
                        for (i32 x = 0; x < w; ++x) {
                            const u8 v = src.Get(sx + x, y);
                            ref.Put(dx + x, 1 + y, greys ? greys->grey[v] : u8(v & 0x0F));
                        }
                    CopyPlain(dst, src, tCopyRect{dx, 1, sx, 0, w, 2}, greys);
                    ASSERT_EQ(d, expect) << (greys != nullptr) << " " << dx << " " << sx << " " << w;
                }
}

TEST(BlitCopiers, WrappedRectanglesSplitAtTheRightAndBottomEdges) {
    const struct {
        i64 x, y, w, h;
        i32 count;
        tWrappedPart first, last;
    } cases[] = {
        {470, 0, 20, 10, 2, {470, 0, 10, 10, 0, 0}, {0, 0, 10, 10, 10, 0}},
        {-10, -5, 20, 10, 4, {470, 475, 10, 5, 0, 0}, {0, 0, 10, 5, 10, 5}},
        {960 + 3, 480 * 5 + 2, 4, 4, 1, {3, 2, 4, 4, 0, 0}, {3, 2, 4, 4, 0, 0}},
        {479, 479, 2000, 2000, 4, {479, 479, 1, 1, 0, 0}, {0, 0, 479, 479, 1, 1}},
        {INT_MIN, INT_MAX, 5, 400, 2, {352, 127, 5, 353, 0, 0}, {352, 0, 5, 47, 0, 353}},
        {0, 0, 0, 5, 0, {}, {}},
        {0, 0, 5, -1, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.w << " x " << c.h);
        tWrappedPart parts[4];
        const i32 n = SplitWrappedRect(c.x, c.y, c.w, c.h, 480, 480, parts);
        ASSERT_EQ(n, c.count);
        if (!n) continue;
        const tWrappedPart& a = parts[0];
        const tWrappedPart& b = parts[n - 1];
        EXPECT_EQ((std::vector<i32>{a.x, a.y, a.w, a.h, a.offsetX, a.offsetY}),
                  (std::vector<i32>{c.first.x, c.first.y, c.first.w, c.first.h, c.first.offsetX,
                                    c.first.offsetY}));
        EXPECT_EQ((std::vector<i32>{b.x, b.y, b.w, b.h, b.offsetX, b.offsetY}),
                  (std::vector<i32>{c.last.x, c.last.y, c.last.w, c.last.h, c.last.offsetX,
                                    c.last.offsetY}));
    }
}

} // namespace
