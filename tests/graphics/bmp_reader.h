// A BMP reader of the tests' own, independent of the writer: headers, colour table, padding
// and every pixel, with the first thing that is wrong named.
#pragma once

#include "graphics/interface/interface_graphics.h"
#include "host/display/screen_buffer.h"
#include "kernel/types.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Loads a BMP into memory, checks its structure and unpacks it into a colour table and one value
// per pixel. ReadBytes feeds ReadBmp, whose result counts only when its error string is empty; a
// file that can't be opened arrives as an empty vector and fails as having no header.
// FrameReadsBackFromBmp makes the round trip for a screen picture: FrameGreys unpacks its nibbles,
// the graphics interface writes them, and the file read back is compared with them.
inline std::vector<u8> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Assembles a little-endian number of up to 4 bytes: 76 00 00 00 in hex gives 118. It checks no
// bounds, so the caller must know that the bytes exist.
inline u32 Le(const std::vector<u8>& b, size_t at, int bytes) {
    u32 v = 0;
    for (int i = 0; i < bytes; ++i) v |= u32(b[at + i]) << (8 * i);
    return v;
}

// A BMP as a reader sees it: uncompressed, bottom-up rows padded to 4 bytes.
struct tReadBmp {
    // Empty means that every check passed. Otherwise the fields hold whatever was read before the
    // failure.
    std::string error;
    i32 width = 0, height = 0;
    u32 bits = 0, colors = 0;
    std::vector<u32> table;  // 0x00RRGGBB
    std::vector<u32> pixels; // top-down; a table index, or 0x00RRGGBB at 24 bits
};

// Each failing check uses the comma operator to store its message and then return r, so the first
// fault found is the one reported.
inline tReadBmp ReadBmp(const std::vector<u8>& f) {
    tReadBmp r;
    // 54 bytes are the 14 of the file header and the 40 of the info header. This comes first
    // because the fields below are read at fixed offsets up to byte 53.
    if (f.size() < 54 || f[0] != 'B' || f[1] != 'M') return r.error = "no BMP header", r;
    if (Le(f, 2, 4) != f.size()) return r.error = "file size field " + std::to_string(Le(f, 2, 4)), r;
    if (Le(f, 6, 4) != 0 || Le(f, 14, 4) != 40 || Le(f, 26, 2) != 1 || Le(f, 30, 4) != 0)
        return r.error = "reserved, info size, planes or compression", r;
    r.width = i32(Le(f, 18, 4));
    r.height = i32(Le(f, 22, 4));
    r.bits = Le(f, 28, 2);
    r.colors = Le(f, 46, 4);
    if (r.width < 1 || r.height < 1) return r.error = "size", r;
    if (Le(f, 50, 4) != r.colors) return r.error = "important colours", r;
    // Rounds a row up to whole 32-bit words: 5 pixels at 4 bits are 20 bits, (20 + 31) / 32 * 4 =
    // 4 bytes. The sum is done in 64 bits so that a large width can't wrap.
    const u64 rowBytes = (u64(r.width) * r.bits + 31) / 32 * 4;
    const u64 offset = Le(f, 10, 4);
    // The pixels must follow the table without a gap: with 16 colours at 54 + 64 = 118.
    if (offset != 54 + u64(r.colors) * 4) return r.error = "pixel offset", r;
    if (Le(f, 34, 4) != rowBytes * u64(r.height)) return r.error = "image size field", r;
    // The table and the rows are read below without further bounds checks, so the length has to
    // match first.
    if (offset + rowBytes * u64(r.height) != f.size()) return r.error = "pixel data length", r;
    if (r.bits != 24 && (r.colors == 0 || r.colors > (1u << r.bits))) return r.error = "colour count", r;
    for (u32 i = 0; i < r.colors; ++i) {
        const size_t at = 54 + 4 * i;
        if (f[at + 3] != 0) return r.error = "colour table reserved byte", r;
        // Entries are stored blue, green, red, zero, and are turned round here into 0x00RRGGBB.
        r.table.push_back(u32(f[at + 2]) << 16 | u32(f[at + 1]) << 8 | f[at]);
    }
    for (i32 y = 0; y < r.height; ++y) {
        // The last row is stored first: with 3 rows, y = 0 is read from stored row 2.
        const size_t row = offset + size_t(r.height - 1 - y) * rowBytes;
        const u64 used = (u64(r.width) * r.bits + 7) / 8;
        for (u64 pad = used; pad < rowBytes; ++pad)
            if (f[row + pad] != 0) return r.error = "padding not zero", r;
        for (i32 x = 0; x < r.width; ++x) {
            if (r.bits == 24) {
                const size_t at = row + 3 * size_t(x);
                r.pixels.push_back(u32(f[at + 2]) << 16 | u32(f[at + 1]) << 8 | f[at]);
            } else {
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts its byte by
                // 8 - 4 - 0 = 4 and x = 1 by 0.
                const u64 bit = u64(x) * r.bits;
                const u32 byte = f[row + bit / 8];
                const u32 v = (byte >> (8 - r.bits - bit % 8)) & ((1u << r.bits) - 1);
                if (v >= r.colors) return r.error = "pixel outside the colour table", r;
                r.pixels.push_back(v);
            }
        }
        // Bits after the last pixel of a partly filled byte are zero.
        const u64 bitsUsed = u64(r.width) * r.bits;
        // For 5 pixels at 4 bits, 20 % 8 = 4 bits of the last byte are used and the mask 0x0F
        // covers the rest.
        if (r.bits < 8 && bitsUsed % 8 && (f[row + bitsUsed / 8] & ((1u << (8 - bitsUsed % 8)) - 1)))
            return r.error = "bits after the last pixel", r;
    }
    return r;
}

// The grey of every pixel of a frame the screen shows, rows top-down.
inline std::vector<u8> FrameGreys(const tLcdPicture& shown) {
    std::vector<u8> frame(size_t(kLcdWidth) * kLcdHeight);
    for (i32 y = 0; y < kLcdHeight; ++y)
        for (i32 x = 0; x < kLcdWidth; ++x) {
            // Two pixels share a byte, the even column in the high nibble.
            const u8 b = shown.pixels[y * kLcdBytesPerRow + x / 2];
            frame[size_t(y) * kLcdWidth + x] = x & 1 ? b & 0x0F : b >> 4;
        }
    return frame;
}

// The frame written by WriteBmpFile at 4 bits with the 16 greys as its colours, and read
// back: every pixel as shown.
inline ::testing::AssertionResult FrameReadsBackFromBmp(const tLcdPicture& shown, const std::string& path) {
    const std::vector<u8> frame = FrameGreys(shown);
    std::vector<u8> greys(16 * 4);
    // Multiplying by 17 spreads 0..15 evenly over 0..255, as 15 * 17 = 255. The fourth byte of
    // each entry stays 0.
    for (u32 g = 0; g < 16; ++g) greys[4 * g] = greys[4 * g + 1] = greys[4 * g + 2] = u8(g * 17);
    const i32 w = kLcdWidth, h = kLcdHeight;
    const u32 bits = 4, colors = 16;
    if (tInterfaceGraphics().WriteBmpFile(path.c_str(), frame.data(), &w, &h, &bits, &colors, greys.data()) != 1)
        return ::testing::AssertionFailure() << "not written";
    const tReadBmp r = ReadBmp(ReadBytes(path));
    if (!r.error.empty()) return ::testing::AssertionFailure() << r.error;
    // Comparing the sizes here keeps the loops below inside r.table and r.pixels.
    if (r.width != w || r.height != h || r.bits != 4 || r.colors != 16 || r.pixels.size() != frame.size())
        return ::testing::AssertionFailure() << "size, depth or colours";
    // A grey has three equal channels: g = 5 gives 85, or 0x555555.
    for (u32 g = 0; g < 16; ++g)
        if (r.table[g] != g * 17 * 0x010101u) return ::testing::AssertionFailure() << "colour " << g;
    // Table entry g is grey g, so the indices read back can be compared with the frame's greys
    // directly.
    for (size_t i = 0; i < frame.size(); ++i)
        if (r.pixels[i] != frame[i])
            return ::testing::AssertionFailure() << "pixel " << i % kLcdWidth << ", " << i / kLcdWidth;
    return ::testing::AssertionSuccess();
}
