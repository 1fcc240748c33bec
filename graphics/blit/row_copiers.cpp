#include "graphics/blit/row_copiers.h"

#include "kernel/interrupt.h"

#include <algorithm>
#include <cstring>

void CopyNibbleRow(u8* d, u32 dn, const u8* s, u32 sn, u32 w) {
    if (w == 0) return;
    if (dn & 1) { // a leading odd destination nibble
        tByteMatrix::PutNibble(d, dn, tByteMatrix::GetNibble(s, sn));
        ++dn;
        ++sn;
        --w;
    }
    u8* out = d + dn / 2;
    const u32 bytes = w / 2;
    if ((sn & 1) == 0) {
        std::memmove(out, s + sn / 2, bytes);
    } else {
        // Each destination byte joins the low nibble of one source byte and the high
        // nibble of the next, all inside the row's w source nibbles.
        const u8* in = s + sn / 2;
        for (u32 i = 0; i < bytes; ++i) out[i] = u8((in[i] << 4) | (in[i + 1] >> 4));
    }
    if (w & 1) {
        tByteMatrix::PutNibble(d, dn + 2 * bytes, tByteMatrix::GetNibble(s, sn + 2 * bytes));
    }
}

namespace {

template <bool kSrc8, bool kDst8>
void MappedRows(const tPixelPlane& dst, const tPixelPlane& src, const tCopyRect& r,
                const tValueMap& map) {
    for (i32 row = 0; row < r.h; ++row) {
        u32 dn = dst.Index(r.dx, r.dy + row);
        u32 sn = src.Index(r.sx, r.sy + row);
        i32 w = r.w;
        if constexpr (!kSrc8 && !kDst8) {
            // Equal parities: two pixels a byte.
            if (((dn ^ sn) & 1) == 0 && w > 1) {
                if (dn & 1) {
                    const u16 v = map.out[tByteMatrix::GetNibble(src.data, sn)];
                    if (v != tValueMap::kSkip) tByteMatrix::PutNibble(dst.data, dn, u8(v));
                    ++dn;
                    ++sn;
                    --w;
                }
                u8* out = dst.data + dn / 2;
                const u8* in = src.data + sn / 2;
                const i32 bytes = w / 2;
                for (i32 i = 0; i < bytes; ++i) {
                    const u8 b = in[i];
                    const u16 hi = map.out[b >> 4];
                    const u16 lo = map.out[b & 0x0F];
                    if ((hi | lo) < tValueMap::kSkip) {
                        out[i] = u8((hi << 4) | lo);
                    } else if (hi < tValueMap::kSkip) {
                        out[i] = u8((out[i] & 0x0F) | (hi << 4));
                    } else if (lo < tValueMap::kSkip) {
                        out[i] = u8((out[i] & 0xF0) | lo);
                    }
                }
                dn += u32(2 * bytes);
                sn += u32(2 * bytes);
                w -= 2 * bytes;
            }
        }
        for (i32 i = 0; i < w; ++i, ++dn, ++sn) {
            const u8 s = kSrc8 ? src.data[sn] : tByteMatrix::GetNibble(src.data, sn);
            const u16 v = map.out[s];
            if (v == tValueMap::kSkip) continue;
            if constexpr (kDst8) {
                dst.data[dn] = u8(v);
            } else {
                tByteMatrix::PutNibble(dst.data, dn, u8(v));
            }
        }
        PreemptionPoint();
    }
}

} // namespace

void CopyMapped(const tPixelPlane& dst, const tPixelPlane& src, const tCopyRect& r,
                const tValueMap& map) {
    if (r.w <= 0 || r.h <= 0) return;
    if (src.bpp8) {
        if (dst.bpp8) {
            MappedRows<true, true>(dst, src, r, map);
        } else {
            MappedRows<true, false>(dst, src, r, map);
        }
    } else if (dst.bpp8) {
        MappedRows<false, true>(dst, src, r, map);
    } else {
        MappedRows<false, false>(dst, src, r, map);
    }
}

void CopyPlain(const tPixelPlane& dst, const tPixelPlane& src, const tCopyRect& r,
               const tPaletteGreys* palette) {
    if (r.w <= 0 || r.h <= 0) return;
    if (dst.bpp8 != src.bpp8) {
        tValueMap map;
        MapDepth(map, src.bpp8, dst.bpp8, palette);
        CopyMapped(dst, src, r, map);
        return;
    }
    for (i32 row = 0; row < r.h; ++row) {
        const u32 dn = dst.Index(r.dx, r.dy + row);
        const u32 sn = src.Index(r.sx, r.sy + row);
        if (dst.bpp8) {
            std::memmove(dst.data + dn, src.data + sn, size_t(r.w));
        } else {
            CopyNibbleRow(dst.data, dn, src.data, sn, u32(r.w));
        }
        PreemptionPoint();
    }
}

namespace {

// Cuts [pos, pos + len) to [lo, hi], moving the other side's position along.
void ClipSpan(i64& pos, i64& other, i64& len, i64 lo, i64 hi) {
    if (pos < lo) {
        other += lo - pos;
        len -= lo - pos;
        pos = lo;
    }
    len = std::min(len, hi - pos + 1);
}

} // namespace

bool ClipCopy(i64 x, i64 y, i64 sx, i64 sy, i64 w, i64 h, const tPixelWindow& dst,
              const tPixelWindow& src, tCopyRect& out) {
    if (w <= 0 || h <= 0) return false;
    ClipSpan(x, sx, w, dst.left, dst.right);
    ClipSpan(sx, x, w, src.left, src.right);
    ClipSpan(y, sy, h, dst.top, dst.bottom);
    ClipSpan(sy, y, h, src.top, src.bottom);
    if (w <= 0 || h <= 0) return false;
    out = tCopyRect{i32(x), i32(y), i32(sx), i32(sy), i32(w), i32(h)};
    return true;
}

bool ClipArea(i64 x, i64 y, i64 w, i64 h, const tPixelWindow& window, tClippedArea& out) {
    if (w <= 0 || h <= 0) return false;
    i64 ox = 0;
    i64 oy = 0;
    ClipSpan(x, ox, w, window.left, window.right);
    ClipSpan(y, oy, h, window.top, window.bottom);
    if (w <= 0 || h <= 0) return false;
    out = tClippedArea{i32(x), i32(y), i32(w), i32(h), ox, oy};
    return true;
}

void FillPlaneRect(const tPixelPlane& p, i32 x, i32 y, i32 w, i32 h, u8 value) {
    if (w <= 0 || h <= 0) return;
    for (i32 row = y; row < y + h; ++row) {
        u32 n = p.Index(x, row);
        if (p.bpp8) {
            std::memset(p.data + n, value, size_t(w));
        } else {
            u32 left = u32(w);
            if (n & 1) {
                tByteMatrix::PutNibble(p.data, n++, value);
                --left;
            }
            std::memset(p.data + n / 2, (value & 0x0F) * 0x11, left / 2);
            if (left & 1) tByteMatrix::PutNibble(p.data, n + left - 1, value);
        }
        PreemptionPoint();
    }
}
