#include "graphics/blit/glyph_copy.h"

#include <algorithm>
#include <cstring>

namespace {

// Bits first..last (inclusive, 0..7 counted from the most significant) of a byte.
inline u8 BitSpan(i32 first, i32 last) { return u8((0xFFu >> first) & (0xFFu << (7 - last))); }

// For each source byte, the destination bytes to keep: on 4 bpp a byte holds two pixels
// (four bytes for the eight bits), on 8 bpp one (eight bytes). Whole-word writes merge
// (dst AND keep) OR (value AND NOT keep), byte for byte.
struct tKeepMasks {
    u8 nibbles[256][4];
    u8 bytes[256][8];
    constexpr tKeepMasks() : nibbles(), bytes() {
        for (u32 s = 0; s < 256; ++s) {
            for (u32 j = 0; j < 4; ++j) {
                const u32 pair = (s >> (6 - 2 * j)) & 3;
                nibbles[s][j] = u8((pair & 2 ? 0x00 : 0xF0) | (pair & 1 ? 0x00 : 0x0F));
            }
            for (u32 j = 0; j < 8; ++j) bytes[s][j] = (s >> (7 - j)) & 1 ? 0x00 : 0xFF;
        }
    }
};
constexpr tKeepMasks kKeep;

template <typename Word> inline void Merge(u8* d, const u8* keep, Word fill) {
    Word k, v;
    std::memcpy(&k, keep, sizeof k);
    std::memcpy(&v, d, sizeof v);
    v = Word((v & k) | (fill & ~k));
    std::memcpy(d, &v, sizeof v);
}

// The set bits of `bits` painted at d[0..n-1], one pixel (8 bpp) or pixel pair (4 bpp) a
// byte; whole words when they fit before `end`.
inline void Paint4(u8* d, const u8* end, u8 bits, u8 pair, u32 fill) {
    const u8* keep = kKeep.nibbles[bits];
    if (end - d >= 4) {
        Merge<u32>(d, keep, fill);
        return;
    }
    for (i32 j = 0; j < 4 && d + j < end; ++j)
        if (keep[j] != 0xFF) d[j] = u8((d[j] & keep[j]) | (pair & ~keep[j]));
}

// Two realigned source bytes: sixteen pixels, eight destination bytes.
inline void Paint4Pair(u8* d, const u8* end, u32 a0, u32 a1, u8 pair, u32 fill) {
    if ((a0 | a1) == 0) return;
    if (end - d >= 8) {
        u8 keep[8];
        std::memcpy(keep, kKeep.nibbles[a0], 4);
        std::memcpy(keep + 4, kKeep.nibbles[a1], 4);
        Merge<u64>(d, keep, u64(fill) << 32 | fill);
        return;
    }
    if (a0) Paint4(d, end, u8(a0), pair, fill);
    if (a1 && end - d > 4) Paint4(d + 4, end, u8(a1), pair, fill);
}

inline void Paint8(u8* d, const u8* end, u8 bits, u8 value, u64 fill) {
    const u8* keep = kKeep.bytes[bits];
    if (end - d >= 8) {
        Merge<u64>(d, keep, fill);
        return;
    }
    for (i32 j = 0; j < 8 && d + j < end; ++j)
        if (keep[j] == 0) d[j] = value;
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
    const u32 srcBytes = glyph.pitch / 8;
    const u8* src = glyph.bits + u32(r0) * srcBytes;
    // The pixel of bit 7 of the first source byte copied.
    const i64 start = x + 8 * firstByte;
    if (dst.bpp8) {
        const u64 fill = 0x0101010101010101ull * value;
        const u32 rowBytes = dst.pitch;
        u8* row = dst.data + u64(rowBytes) * u64(y + r0);
        for (i64 r = r0; r < r1; ++r, src += srcBytes, row += rowBytes) {
            u8* d = row + start;
            const u8* end = row + rowBytes;
            for (i32 b = firstByte; b <= lastByte; ++b, d += 8) {
                u8 bits = src[b];
                if (b == firstByte) bits &= firstMask;
                if (b == lastByte) bits &= lastMask;
                if (bits) Paint8(d, end, bits, value, fill);
            }
        }
        return;
    }
    // 4 bpp: the source bits realigned to start on an even pixel (a leading clear bit
    // when the first pixel is odd), so that each byte paints four whole destination bytes.
    const u8 nibble = value & 0x0F;
    const u8 pair = u8(nibble << 4 | nibble);
    const u32 fill = 0x01010101u * pair;
    const u32 rowBytes = dst.pitch / 2;
    const bool odd = (start & 1) != 0;
    u8* row = dst.data + u64(rowBytes) * u64(y + r0);
    if (lastByte - firstByte < 3) {
        // Rows of up to 24 columns (nearly every glyph): one 32-bit word of bits a row.
        const i32 n = lastByte - firstByte + 1;
        u32 mask = 0;
        for (i32 k = 0; k < n; ++k) {
            u32 m = 0xFF;
            if (k == 0) m &= firstMask;
            if (k == n - 1) m &= lastMask;
            mask |= m << (24 - 8 * k);
        }
        for (i64 r = r0; r < r1; ++r, src += srcBytes, row += rowBytes) {
            u32 bits = 0;
            for (i32 k = 0; k < n; ++k) bits |= u32(src[firstByte + k]) << (24 - 8 * k);
            bits &= mask;
            if (bits == 0) continue;
            if (odd) bits >>= 1;
            u8* d = row + ((start - (odd ? 1 : 0)) >> 1);
            const u8* end = row + rowBytes;
            Paint4Pair(d, end, bits >> 24, (bits >> 16) & 0xFF, pair, fill);
            if ((bits & 0xFFFF) && end - d > 8) Paint4Pair(d + 8, end, (bits >> 8) & 0xFF, bits & 0xFF, pair, fill);
        }
        return;
    }
    for (i64 r = r0; r < r1; ++r, src += srcBytes, row += rowBytes) {
        u8* d = row + ((start - (odd ? 1 : 0)) >> 1);
        const u8* end = row + rowBytes;
        u32 carry = 0;
        for (i32 b = firstByte; b <= lastByte; ++b, d += 4) {
            u32 bits = src[b];
            if (b == firstByte) bits &= firstMask;
            if (b == lastByte) bits &= lastMask;
            if (odd) {
                const u32 aligned = (carry << 7 | bits >> 1) & 0xFF;
                carry = bits & 1;
                bits = aligned;
            }
            if (bits) Paint4(d, end, u8(bits), pair, fill);
        }
        if (carry && d < end) Paint4(d, end, 0x80, pair, fill);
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
