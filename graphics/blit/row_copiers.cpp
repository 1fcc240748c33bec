#include "graphics/blit/row_copiers.h"

#include "kernel/interrupt.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h> // the byte permute of the 64-byte lanes, as both compilers name it
#endif

namespace {

// 16 bytes as two 64-bit lanes (a compiler vector, no platform header). Shifting a lane
// by 4 moves every nibble one place; the masks keep the nibbles each byte takes.
using tLanes = u64 __attribute__((vector_size(16)));
inline constexpr u64 kHighNibbles = 0xF0F0F0F0F0F0F0F0ull;
inline constexpr u64 kLowNibbles = 0x0F0F0F0F0F0F0F0Full;

inline tLanes Shifted(const u8* in) {
    tLanes a;
    tLanes b;
    std::memcpy(&a, in, 16);
    std::memcpy(&b, in + 1, 16);
    return ((a << 4) & kHighNibbles) | ((b >> 4) & kLowNibbles);
}

// ShiftNibbles for rows of 64 bytes or more, built beside the 16-byte code every x86-64
// runs and taken only where the processor has the wider lanes: 32-byte lanes (AVX2), 64
// bytes a step, the last step overlapping the one before it.
#if defined(__x86_64__)
__attribute__((target("avx2"), always_inline)) inline void ShiftNibbles64Avx2(u8* out,
                                                                             const u8* in) {
    using tWideLanes = u64 __attribute__((vector_size(32)));
    tWideLanes a0;
    tWideLanes b0;
    tWideLanes a1;
    tWideLanes b1;
    std::memcpy(&a0, in, 32);
    std::memcpy(&b0, in + 1, 32);
    std::memcpy(&a1, in + 32, 32);
    std::memcpy(&b1, in + 33, 32);
    const tWideLanes o0 = ((a0 << 4) & kHighNibbles) | ((b0 >> 4) & kLowNibbles);
    const tWideLanes o1 = ((a1 << 4) & kHighNibbles) | ((b1 >> 4) & kLowNibbles);
    std::memcpy(out, &o0, 32);
    std::memcpy(out + 32, &o1, 32);
}

__attribute__((target("avx2"))) void ShiftNibblesAvx2(u8* out, const u8* in, u32 bytes) {
    const u8* const last = in + bytes - 64;
    u8* const lastOut = out + bytes - 64;
    for (; in <= last; in += 64, out += 64) ShiftNibbles64Avx2(out, in);
    if (in != last + 64) ShiftNibbles64Avx2(lastOut, last);
}

// 64-byte lanes (AVX-512). Loads that straddle two cache lines cost most here, so past a
// first block the source is read once, in aligned lanes: the byte after each lane's
// bytes comes from the next lane (valignq), and the two shifts merge by one bit select.
using tZmmLanes = u64 __attribute__((vector_size(64)));

__attribute__((target("avx512f"), always_inline)) inline void ShiftNibbles64(u8* out,
                                                                            const u8* in) {
    tZmmLanes a;
    tZmmLanes b;
    std::memcpy(&a, in, 64);
    std::memcpy(&b, in + 1, 64);
    const tZmmLanes o = ((a << 4) & kHighNibbles) | ((b >> 4) & kLowNibbles);
    std::memcpy(out, &o, 64);
}

__attribute__((target("avx512f"))) void ShiftNibblesAvx512(u8* out, const u8* in, u32 bytes) {
    ShiftNibbles64(out, in);
    u32 i = 64 - u32(reinterpret_cast<uintptr_t>(in) & 63); // in + i: a lane boundary
    if (i + 128 <= bytes) {
        tZmmLanes a;
        std::memcpy(&a, in + i, 64);
        for (; i + 128 <= bytes; i += 64) {
            tZmmLanes n;
            std::memcpy(&n, in + i + 64, 64);
            // Each 64-bit lane of `a` followed by the one after it.
            const tZmmLanes next = __builtin_shufflevector(a, n, 1, 2, 3, 4, 5, 6, 7, 8);
            const tZmmLanes o =
                ((a << 4) & kHighNibbles) | (((a >> 12) | (next << 52)) & kLowNibbles);
            std::memcpy(out + i, &o, 64);
            a = n;
        }
    }
    for (; i + 64 <= bytes; i += 64) ShiftNibbles64(out + i, in + i);
    if (i != bytes) ShiftNibbles64(out + bytes - 64, in + bytes - 64);
}

// True when the wide lanes took the row (64 bytes or more).
inline bool ShiftNibblesWide(u8* out, const u8* in, u32 bytes) {
    if (bytes < 64) return false;
    if (__builtin_cpu_supports("avx512f")) {
        ShiftNibblesAvx512(out, in, bytes);
    } else if (__builtin_cpu_supports("avx2")) {
        ShiftNibblesAvx2(out, in, bytes);
    } else {
        return false;
    }
    return true;
}
#else
inline bool ShiftNibblesWide(u8*, const u8*, u32) { return false; }
#endif

// out[i] = low nibble of in[i], high nibble of in[i + 1], for i < bytes (in[bytes] is
// read: the caller's nibbles reach into it). out and in do not overlap, so the last
// block may overlap the one before it. 16-byte blocks go two at a time, both loaded
// before either is stored.
inline void ShiftNibbles(u8* out, const u8* in, u32 bytes) {
    if (bytes < 16) {
        for (u32 i = 0; i < bytes; ++i) out[i] = u8((in[i] << 4) | (in[i + 1] >> 4));
        return;
    }
    if (ShiftNibblesWide(out, in, bytes)) return;
    u32 i = 0;
    for (; i + 32 <= bytes; i += 32) {
        const tLanes o0 = Shifted(in + i);
        const tLanes o1 = Shifted(in + i + 16);
        std::memcpy(out + i, &o0, 16);
        std::memcpy(out + i + 16, &o1, 16);
    }
    if (i + 16 < bytes) {
        const tLanes o = Shifted(in + i);
        std::memcpy(out + i, &o, 16);
    }
    const tLanes o = Shifted(in + bytes - 16);
    std::memcpy(out + bytes - 16, &o, 16);
}

// n bytes between rows that do not overlap: short rows in a few wide moves.
inline void CopyBytes(u8* out, const u8* in, u32 n) {
    if (n >= 64) {
        std::memcpy(out, in, n);
    } else if (n >= 16) {
        for (u32 i = 0; i + 16 <= n; i += 16) std::memcpy(out + i, in + i, 16);
        std::memcpy(out + n - 16, in + n - 16, 16);
    } else if (n >= 8) {
        u64 a;
        u64 b;
        std::memcpy(&a, in, 8);
        std::memcpy(&b, in + n - 8, 8);
        std::memcpy(out, &a, 8);
        std::memcpy(out + n - 8, &b, 8);
    } else {
        for (u32 i = 0; i < n; ++i) out[i] = in[i];
    }
}

} // namespace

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
    if (bytes) {
        if ((sn & 1) == 0) {
            CopyBytes(out, s + sn / 2, bytes);
        } else {
            // Each destination byte joins the low nibble of one source byte and the high
            // nibble of the next, all inside the row's w source nibbles.
            ShiftNibbles(out, s + sn / 2, bytes);
        }
    }
    if (w & 1) {
        tByteMatrix::PutNibble(d, dn + 2 * bytes, tByteMatrix::GetNibble(s, sn + 2 * bytes));
    }
}

namespace {

template <bool kSrc8, bool kDst8>
void MappedRows(const tPixelPlane& dst, const tPixelPlane& src, const tCopyRect& r,
                const tValueMap& map) {
    tPreemptionPacer pacer;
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
        if constexpr (!kSrc8 && kDst8) {
            // Two destination bytes a source byte.
            if (sn & 1) {
                const u16 v = map.out[tByteMatrix::GetNibble(src.data, sn)];
                if (v != tValueMap::kSkip && w > 0) dst.data[dn] = u8(v);
                ++dn;
                ++sn;
                --w;
            }
            const u8* in = src.data + sn / 2;
            u8* out = dst.data + dn;
            const i32 bytes = w / 2;
            for (i32 i = 0; i < bytes; ++i) {
                const u8 b = in[i];
                const u16 hi = map.out[b >> 4];
                const u16 lo = map.out[b & 0x0F];
                if (hi < tValueMap::kSkip) out[2 * i] = u8(hi);
                if (lo < tValueMap::kSkip) out[2 * i + 1] = u8(lo);
            }
            dn += u32(2 * bytes);
            sn += u32(2 * bytes);
            w -= 2 * bytes;
        }
        if constexpr (kSrc8 && !kDst8) {
            // Two source bytes a destination byte (the high nibble is the even pixel).
            if ((dn & 1) && w > 0) {
                const u16 v = map.out[src.data[sn]];
                if (v != tValueMap::kSkip) tByteMatrix::PutNibble(dst.data, dn, u8(v));
                ++dn;
                ++sn;
                --w;
            }
            u8* out = dst.data + dn / 2;
            const u8* in = src.data + sn;
            const i32 bytes = w / 2;
            for (i32 i = 0; i < bytes; ++i) {
                const u16 hi = map.out[in[2 * i]];
                const u16 lo = map.out[in[2 * i + 1]];
                if ((hi | lo) < tValueMap::kSkip) {
                    out[i] = u8(((hi & 0x0F) << 4) | (lo & 0x0F));
                } else if (hi < tValueMap::kSkip) {
                    out[i] = u8((out[i] & 0x0F) | ((hi & 0x0F) << 4));
                } else if (lo < tValueMap::kSkip) {
                    out[i] = u8((out[i] & 0xF0) | (lo & 0x0F));
                }
            }
            dn += u32(2 * bytes);
            sn += u32(2 * bytes);
            w -= 2 * bytes;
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
        pacer.Row(u32(r.w));
    }
}

} // namespace

namespace {

// 4-bpp rectangles between planes of even pitch: every row starts at the same nibble
// parities, so the plan (a leading nibble, whole or shifted bytes, a trailing nibble) is
// made once. Everything lives in locals: stores through u8 pointers may alias anything,
// and the loop should not reload its plan after each.
struct tNibbleRectPlan {
    u32 lead = 0; // the row starts in a low nibble: one nibble alone first
    u32 bytes = 0; // whole destination bytes after it
    bool trail = false; // one high nibble after them
    bool shift = false; // the bytes join nibbles of two source bytes
    // Where the single nibbles come from: byte offset and shift of the source nibble.
    u32 leadFrom = 0;
    u32 leadShift = 0;
    u32 trailFrom = 0;
    u32 trailShift = 0;
    u32 bodyFrom = 0; // source byte of the first whole destination byte
};

tNibbleRectPlan PlanNibbleRect(u32 dn, u32 sn, u32 w) {
    tNibbleRectPlan p;
    p.lead = dn & 1;
    const u32 rest = w - p.lead;
    p.bytes = rest / 2;
    p.trail = (rest & 1) != 0;
    p.shift = ((sn + p.lead) & 1) != 0;
    p.leadFrom = sn / 2;
    p.leadShift = (sn & 1) ? 0 : 4;
    p.trailFrom = (sn + p.lead + 2 * p.bytes) / 2;
    p.trailShift = ((sn + p.lead + 2 * p.bytes) & 1) ? 0 : 4;
    p.bodyFrom = (sn + p.lead) / 2;
    return p;
}

// The single nibbles of one row; `out` is the byte of its first nibble, `in` the
// source row's base.
inline void PutEdgeNibbles(const tNibbleRectPlan& p, u8* out, const u8* in) {
    if (p.lead) out[0] = u8((out[0] & 0xF0) | ((in[p.leadFrom] >> p.leadShift) & 0x0F));
    if (p.trail) {
        u8& b = out[p.lead + p.bytes];
        b = u8((b & 0x0F) | (((in[p.trailFrom] >> p.trailShift) & 0x0F) << 4));
    }
}

// Rows whose whole bytes lie at most this far apart in both planes (equal pitches) are
// copied as one run across the rows.
inline constexpr u32 kMaxRunGap = 8;
inline constexpr i32 kMaxRunRows = 64;

// The 8 bytes the run writes at `at` (an offset into it), made from the source.
inline u64 RunBytesAt(const tNibbleRectPlan& p, const u8* runIn, size_t at) {
    u64 a;
    std::memcpy(&a, runIn + at, 8);
    if (!p.shift) return a;
    u64 b;
    std::memcpy(&b, runIn + at + 1, 8);
    return ((a << 4) & kHighNibbles) | ((b >> 4) & kLowNibbles);
}

// Rows [0, rows) of the rectangle as one run: with equal pitches every destination
// nibble of the block takes the source nibble a fixed distance on, so one shift or copy
// from the first row's whole bytes to the last row's serves them all, the edge nibbles
// between rows included. The nibbles it overwrites outside the rectangle, in the gaps
// between rows, are put back: 8 bytes from each gap's start (inside the next row's
// bytes) are made before the run, the kept nibbles from the destination and the others
// as the run writes them, and stored after it. Nothing is read back after the run: such
// loads, and a mask built in bytes, waited for the run's stores to land.
void CopyNibbleRun(const tNibbleRectPlan& p, u8* out, const u8* in, size_t stride, i32 rows) {
    const u32 gap = u32(stride) - p.bytes;
    u64 keep = gap >= 8 ? ~u64(0) : (u64(1) << (8 * gap)) - 1;
    if (p.trail) keep &= ~u64(0xF0); // the row's last nibble
    if (p.lead) keep &= ~(u64(0x0F) << (8 * (gap - 1))); // the next row's first nibble
    u8* const runOut = out + p.lead;
    const u8* const runIn = in + p.bodyFrom;
    u64 gapWords[kMaxRunRows];
    for (i32 row = 0; row + 1 < rows; ++row) {
        const size_t at = p.bytes + size_t(row) * stride;
        u64 was;
        std::memcpy(&was, runOut + at, 8);
        gapWords[row] = (RunBytesAt(p, runIn, at) & ~keep) | (was & keep);
    }
    const u32 run = u32(size_t(rows - 1) * stride) + p.bytes;
    if (p.shift) {
        ShiftNibbles(runOut, runIn, run);
    } else {
        CopyBytes(runOut, runIn, run);
    }
    for (i32 row = 0; row + 1 < rows; ++row)
        std::memcpy(runOut + p.bytes + size_t(row) * stride, &gapWords[row], 8);
    // The first row's leading nibble and the last row's trailing one lie outside the run.
    PutEdgeNibbles(p, out, in);
    PutEdgeNibbles(p, out + size_t(rows - 1) * stride, in + size_t(rows - 1) * stride);
}

void CopyNibbleRect(const tPixelPlane& dst, const tPixelPlane& src, const tCopyRect& r) {
    const u32 dn = dst.Index(r.dx, r.dy);
    const u32 sn = src.Index(r.sx, r.sy);
    const tNibbleRectPlan p = PlanNibbleRect(dn, sn, u32(r.w));
    const size_t dStride = dst.pitch / 2;
    const size_t sStride = src.pitch / 2;
    u8* out = dst.data + dn / 2; // the byte of the first nibble
    const u8* in = src.data;
    // Rows between preemption points: a few thousand pixels.
    const i32 rowsPerPoint = std::max(i32(1), i32(8192 / (u32(r.w) + 32)));
    if (r.h > 1 && dStride == sStride && p.bytes >= 16 && dStride - p.bytes <= kMaxRunGap) {
        const i32 chunk = std::min(rowsPerPoint, kMaxRunRows);
        for (i32 row = 0; row < r.h; row += chunk) {
            const i32 rows = std::min(chunk, r.h - row);
            CopyNibbleRun(p, out, in, dStride, rows);
            out += size_t(rows) * dStride;
            in += size_t(rows) * sStride;
            if (row + rows < r.h) PreemptionPoint();
        }
        return;
    }
    u32 work = 0;
    for (i32 row = 0; row < r.h; ++row) {
        u8* body = out + p.lead;
        if (p.shift) {
            ShiftNibbles(body, in + p.bodyFrom, p.bytes);
        } else {
            CopyBytes(body, in + p.bodyFrom, p.bytes);
        }
        PutEdgeNibbles(p, out, in);
        out += dStride;
        in += sStride;
        work += u32(r.w) + 32;
        if (work >= 8192) {
            work = 0;
            PreemptionPoint();
        }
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

namespace {

// Greys of 8-bit values, 64 at a time, made into 32 destination bytes, where the
// processor has 64-byte lanes with byte permutes (AVX-512 VBMI): each lane of the table
// serves 64 values, the two halves of the value range are chosen by its top bit, and
// each pair of greys joins into one byte. Returns the bytes made (a multiple of 32).
#if defined(__x86_64__)
using tByteLanes = u8 __attribute__((vector_size(64)));
using tWordLanes = u16 __attribute__((vector_size(64)));
using tHalfByteLanes = u8 __attribute__((vector_size(32)));

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) u32 GreyBytesVbmi(u8* out, const u8* in, u32 bytes,
                                                                         const u8 (&grey)[256]) {
    tByteLanes t0;
    tByteLanes t1;
    tByteLanes t2;
    tByteLanes t3;
    std::memcpy(&t0, grey, 64);
    std::memcpy(&t1, grey + 64, 64);
    std::memcpy(&t2, grey + 128, 64);
    std::memcpy(&t3, grey + 192, 64);
    u32 done = 0;
    for (; done + 32 <= bytes; done += 32) {
        tByteLanes v;
        std::memcpy(&v, in + 2 * done, 64);
        // Each byte picks from 128 table bytes by its low 7 bits (one instruction each).
        const __m512i index = __m512i(v);
        const tByteLanes low = tByteLanes(_mm512_permutex2var_epi8(__m512i(t0), index, __m512i(t1)));
        const tByteLanes high = tByteLanes(_mm512_permutex2var_epi8(__m512i(t2), index, __m512i(t3)));
        const tByteLanes g = v >= 128 ? high : low;
        tWordLanes pairs;
        std::memcpy(&pairs, &g, 64);
        const tHalfByteLanes o = __builtin_convertvector(((pairs & 0x0F) << 4) | (pairs >> 8), tHalfByteLanes);
        std::memcpy(out + done, &o, 32);
    }
    return done;
}

inline u32 GreyBytesWide(u8* out, const u8* in, u32 bytes, const u8 (&grey)[256]) {
    // Asked each time, as the shift above does: a function-local static would need a guard.
    const bool vbmi = __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw");
    return vbmi && bytes >= 32 ? GreyBytesVbmi(out, in, bytes, grey) : 0;
}
#else
inline u32 GreyBytesWide(u8*, const u8*, u32, const u8 (&)[256]) { return 0; }
#endif

// 8 bpp onto 4 bpp where every value has its grey (the chart's canvas onto the screen):
// two source bytes make a destination byte, without the skip tests of a mapped copy.
void GreyRows(const tPixelPlane& dst, const tPixelPlane& src, const tCopyRect& r, const tPaletteGreys* palette) {
    u8 grey[256];
    for (u32 v = 0; v < 256; ++v) grey[v] = u8((palette ? palette->grey[v] : v) & 0x0F);
    tPreemptionPacer pacer;
    for (i32 row = 0; row < r.h; ++row) {
        u32 dn = dst.Index(r.dx, r.dy + row);
        const u8* in = src.data + src.Index(r.sx, r.sy + row);
        i32 w = r.w;
        if (dn & 1) {
            tByteMatrix::PutNibble(dst.data, dn, grey[*in]);
            ++dn;
            ++in;
            --w;
        }
        u8* __restrict out = dst.data + dn / 2;
        const i32 bytes = w / 2;
        for (i32 i = i32(GreyBytesWide(out, in, u32(bytes), grey)); i < bytes; ++i)
            out[i] = u8((grey[in[2 * i]] << 4) | grey[in[2 * i + 1]]);
        if (w & 1) tByteMatrix::PutNibble(dst.data, dn + u32(2 * bytes), grey[in[2 * bytes]]);
        pacer.Row(u32(r.w));
    }
}

} // namespace

void CopyPlain(const tPixelPlane& dst, const tPixelPlane& src, const tCopyRect& r,
               const tPaletteGreys* palette) {
    if (r.w <= 0 || r.h <= 0) return;
    tPreemptionPacer pacer;
    if (src.bpp8 && !dst.bpp8) {
        GreyRows(dst, src, r, palette);
        return;
    }
    if (dst.bpp8 != src.bpp8) {
        tValueMap map;
        MapDepth(map, src.bpp8, dst.bpp8, palette);
        CopyMapped(dst, src, r, map);
        return;
    }
    if (!dst.bpp8 && dst.pitch % 2 == 0 && src.pitch % 2 == 0) {
        CopyNibbleRect(dst, src, r);
        return;
    }
    if (dst.bpp8) { // rows of bytes; the plan in locals as above
        u8* out = dst.data + dst.Index(r.dx, r.dy);
        const u8* in = src.data + src.Index(r.sx, r.sy);
        const size_t dPitch = dst.pitch;
        const size_t sPitch = src.pitch;
        const u32 w = u32(r.w);
        for (i32 row = 0; row < r.h; ++row, out += dPitch, in += sPitch) {
            CopyBytes(out, in, w);
            pacer.Row(w);
        }
        return;
    }
    for (i32 row = 0; row < r.h; ++row) {
        const u32 dn = dst.Index(r.dx, r.dy + row);
        const u32 sn = src.Index(r.sx, r.sy + row);
        if (dst.bpp8) {
            CopyBytes(dst.data + dn, src.data + sn, u32(r.w));
        } else {
            CopyNibbleRow(dst.data, dn, src.data, sn, u32(r.w));
        }
        pacer.Row(u32(r.w));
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
    tPreemptionPacer pacer;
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
        pacer.Row(u32(w));
    }
}
