#include "graphics/blit/glyph_copy.h"

#include <algorithm>
#include <cstring>

namespace {

// Bits first..last (inclusive, 0..7 counted from the most significant) of a byte.
inline u8 BitSpan(i32 first, i32 last) { return u8((0xFFu >> first) & (0xFFu << (7 - last))); }

// The set bits of `bits` (its bit 7 is column `column`) painted into one row starting at
// pixel x of the row.
inline void PaintByte4(u8* row, i64 x, u8 bits, u8 value) {
    while (bits) {
        const i32 k = __builtin_clz(u32(bits)) - 24;
        bits = u8(bits & ~(0x80u >> k));
        const i64 px = x + k;
        u8& b = row[px >> 1];
        b = (px & 1) ? u8((b & 0xF0) | value) : u8((b & 0x0F) | (value << 4));
    }
}

inline void PaintByte8(u8* row, i64 x, u8 bits, u8 value) {
    if (bits == 0xFF) {
        std::memset(row + x, value, 8);
        return;
    }
    while (bits) {
        const i32 k = __builtin_clz(u32(bits)) - 24;
        bits = u8(bits & ~(0x80u >> k));
        row[x + k] = value;
    }
}

} // namespace

void CopyGlyph(const tPixelPlane& dst, const tPixelWindow& window, i64 x, i64 y,
               const tGlyphBits& glyph, u8 value) {
    if (!dst.HasPixels() || glyph.bits == nullptr) return;
    const i64 c0 = std::max<i64>(0, window.left - x);
    const i64 c1 = std::min<i64>(glyph.columns, window.right - x + 1);
    const i64 r0 = std::max<i64>(0, window.top - y);
    const i64 r1 = std::min<i64>(glyph.rows, window.bottom - y + 1);
    if (c0 >= c1 || r0 >= r1) return;
    const i32 firstByte = i32(c0 >> 3);
    const i32 lastByte = i32((c1 - 1) >> 3);
    const u8 firstMask = BitSpan(i32(c0 & 7), 7);
    const u8 lastMask = BitSpan(0, i32((c1 - 1) & 7));
    const u32 rowBytes = glyph.pitch / 8;
    const u8* src = glyph.bits + u32(r0) * rowBytes;
    if (dst.bpp8) {
        u8* row = dst.data + u64(dst.pitch) * u64(y + r0);
        for (i64 r = r0; r < r1; ++r, src += rowBytes, row += dst.pitch) {
            for (i32 b = firstByte; b <= lastByte; ++b) {
                u8 bits = src[b];
                if (b == firstByte) bits &= firstMask;
                if (b == lastByte) bits &= lastMask;
                if (bits) PaintByte8(row, x + 8 * b, bits, value);
            }
        }
        return;
    }
    // 4 bpp: the pitch in pixels is even (whole bytes a row).
    const u8 nibble = value & 0x0F;
    u8* row = dst.data + u64(dst.pitch / 2) * u64(y + r0);
    for (i64 r = r0; r < r1; ++r, src += rowBytes, row += dst.pitch / 2) {
        for (i32 b = firstByte; b <= lastByte; ++b) {
            u8 bits = src[b];
            if (b == firstByte) bits &= firstMask;
            if (b == lastByte) bits &= lastMask;
            if (bits) PaintByte4(row, x + 8 * b, bits, nibble);
        }
    }
}

void CopyGlyphTurned(const tPixelPlane& dst, const tPixelWindow& window, i64 x, i64 y,
                     const tGlyphBits& glyph, u8 value) {
    if (!dst.HasPixels() || glyph.bits == nullptr) return;
    // Row r lands in column x + r, column c in row y - c.
    const i64 r0 = std::max<i64>(0, window.left - x);
    const i64 r1 = std::min<i64>(glyph.rows, window.right - x + 1);
    const i64 c0 = std::max<i64>(0, y - window.bottom);
    const i64 c1 = std::min<i64>(glyph.columns, y - window.top + 1);
    if (c0 >= c1 || r0 >= r1) return;
    const u32 rowBytes = glyph.pitch / 8;
    for (i64 r = r0; r < r1; ++r) {
        const u8* src = glyph.bits + u32(r) * rowBytes;
        for (i64 c = c0; c < c1; ++c)
            if ((src[c >> 3] >> (7 - (c & 7))) & 1) dst.Put(i32(x + r), i32(y - c), value);
    }
}
