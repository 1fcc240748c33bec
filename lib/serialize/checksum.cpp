/*
 * Computes CRCs and plain sums over byte ranges, using lookup tables that are built at compile
 * time. The CRC-32 path takes 16 bytes per step and splits long inputs into three parts whose CRCs
 * are joined afterwards by polynomial arithmetic. The register helpers work on the raw register,
 * while Crc32Value does the inversion before and after. The sums share two loops, and their 16-bit
 * forms truncate the 32-bit result.
 */
#include "lib/serialize/checksum.h"

#include <array>

namespace {

constexpr std::array<u8, 256> MakeCrc8Table() {
    std::array<u8, 256> t{};
    for (u32 i = 0; i < 256; ++i) {
        u32 c = i;
        // Eight steps push one whole byte through the register. Entry 1 runs 0x8C, 0x46, 0x23,
        // 0x9D, 0xC2, 0x61, 0xBC and ends as 0x5E.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0x8C : c >> 1;
        t[i] = static_cast<u8>(c);
    }
    return t;
}

constexpr std::array<u16, 256> MakeCrc16Table() {
    std::array<u16, 256> t{};
    for (u32 i = 0; i < 256; ++i) {
        u32 c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xA001 : c >> 1;
        t[i] = static_cast<u16>(c);
    }
    return t;
}

// Slicing-by-16 tables: table k advances a byte through k further zero bytes.
constexpr int kSlices = 16;
constexpr std::array<std::array<u32, 256>, kSlices> MakeCrc32Tables() {
    std::array<std::array<u32, 256>, kSlices> t{};
    for (u32 i = 0; i < 256; ++i) {
        u32 c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        t[0][i] = c;
    }
    // Each table needs the previous one and the finished table 0: the entry is shifted by one more
    // zero byte.
    for (u32 i = 0; i < 256; ++i)
        for (int k = 1; k < kSlices; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}

constexpr auto kCrc8 = MakeCrc8Table();
constexpr auto kCrc16 = MakeCrc16Table();
constexpr auto kCrc32 = MakeCrc32Tables();
// These checks stop the build if a changed generator yields other table values.
static_assert(kCrc16[1] == 0xC0C1);
static_assert(kCrc32[0][1] == 0x77073096);

// Little-endian load from any alignment (compilers turn this into one load).
u32 Load32(const u8* p) {
    return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
           static_cast<u32>(p[3]) << 24;
}

} // namespace

u8 Crc8(const void* data, i32 length) {
    if (length < 1 || !data) return 0;
    auto* p = static_cast<const u8*>(data);
    u8 crc = 0;
    // The register is only one byte wide, so the index absorbs all of it and no shifted remainder
    // is left to XOR in.
    for (i32 i = 0; i < length; ++i) crc = kCrc8[p[i] ^ crc];
    return crc;
}

u16 Crc16(const void* data, i32 length) {
    if (length < 1 || !data) return 0;
    auto* p = static_cast<const u8*>(data);
    u16 crc = 0;
    // The low byte of the register selects the entry, and the high byte moves down to meet the
    // next input byte.
    for (i32 i = 0; i < length; ++i) crc = static_cast<u16>((crc >> 8) ^ kCrc16[(p[i] ^ crc) & 0xFF]);
    return crc;
}

namespace {

// One slicing-by-16 step of the CRC register over 16 bytes.
inline u32 Crc32Step16(u32 crc, const u8* p) {
    // The old register affects only the first four bytes. Byte 0 has 15 bytes after it in the
    // block and uses table 15; the last byte uses table 0.
    u32 a = Load32(p) ^ crc;
    u32 b = Load32(p + 4);
    u32 c = Load32(p + 8);
    u32 d = Load32(p + 12);
    return kCrc32[15][a & 0xFF] ^ kCrc32[14][(a >> 8) & 0xFF] ^ kCrc32[13][(a >> 16) & 0xFF] ^
           kCrc32[12][a >> 24] ^ kCrc32[11][b & 0xFF] ^ kCrc32[10][(b >> 8) & 0xFF] ^
           kCrc32[9][(b >> 16) & 0xFF] ^ kCrc32[8][b >> 24] ^ kCrc32[7][c & 0xFF] ^
           kCrc32[6][(c >> 8) & 0xFF] ^ kCrc32[5][(c >> 16) & 0xFF] ^ kCrc32[4][c >> 24] ^
           kCrc32[3][d & 0xFF] ^ kCrc32[2][(d >> 8) & 0xFF] ^ kCrc32[1][(d >> 16) & 0xFF] ^
           kCrc32[0][d >> 24];
}

u32 Crc32Register(u32 crc, const u8* p, size_t n) {
    for (; n >= 16; n -= 16, p += 16) crc = Crc32Step16(crc, p);
    while (n-- > 0) crc = (crc >> 8) ^ kCrc32[0][(crc ^ *p++) & 0xFF];
    return crc;
}

// Polynomials modulo the CRC polynomial, bit-reflected (bit 31 is x^0).
constexpr u32 MultModP(u32 a, u32 b) {
    u32 product = 0;
    // Walks the coefficients of a from x^0 upwards, while b is multiplied by x and reduced at each
    // step. The value 1u << 31 therefore stands for 1.
    for (u32 m = 1u << 31; m != 0; m >>= 1) {
        if (a & m) product ^= b;
        b = (b & 1) ? (b >> 1) ^ 0xEDB88320u : b >> 1;
    }
    return product;
}

constexpr std::array<u32, 32> MakePowersOfX() {
    std::array<u32, 32> t{};
    t[0] = 1u << 30; // x^1
    // Squaring x^(2^(k-1)) gives x^(2^k).
    for (int k = 1; k < 32; ++k) t[k] = MultModP(t[k - 1], t[k - 1]);
    return t;
}
constexpr auto kXPow2k = MakePowersOfX(); // x^(2^k) mod P

// x^(8n) mod P: the factor that moves a CRC past n zero bytes.
u32 XPow8n(u64 n) {
    u32 p = 1u << 31;
    // k starts at 3 because n counts bytes and 8n = n * 2^3. For n = 5 the factors are x^8 and
    // x^32, together x^40. The index may wrap at 32 because x^(2^32) equals x modulo this
    // polynomial.
    for (int k = 3; n != 0; n >>= 1, ++k)
        if (n & 1) p = MultModP(kXPow2k[k & 31], p);
    return p;
}

// CRC of A followed by B from the CRCs of A and of B (B started from 0).
u32 Crc32Combine(u32 crcA, u32 crcB, u64 lengthB) { return MultModP(XPow8n(lengthB), crcA) ^ crcB; }

// Long inputs run as three interleaved streams, which hides the latency of each step.
constexpr size_t kStreamMinimum = 3 * 512;

} // namespace

u32 Crc32Value(const void* data, i32 length, u32 previous) {
    // An empty piece returns 0 and not `previous`, so feeding that result back starts a new CRC.
    if (length < 1 || !data) return 0;
    auto* p = static_cast<const u8*>(data);
    size_t n = static_cast<size_t>(length);
    if (n < kStreamMinimum) return ~Crc32Register(~previous, p, n);

    // Each part is a multiple of 16 so that the streams need no tail of their own. For n = 2000 a
    // part is 656 bytes, and 32 bytes remain for the end.
    size_t part = (n / 3) & ~size_t(15);
    // Only the first stream continues `previous`; the other two start as new CRCs, as the
    // combination expects.
    u32 a = ~previous;
    u32 b = 0xFFFFFFFFu;
    u32 c = 0xFFFFFFFFu;
    const u8* pb = p + part;
    const u8* pc = p + 2 * part;
    for (size_t i = 0; i < part; i += 16) {
        a = Crc32Step16(a, p + i);
        b = Crc32Step16(b, pb + i);
        c = Crc32Step16(c, pc + i);
    }
    // Combining takes finished CRCs, hence the inversions. The length passed is that of the
    // right-hand piece, which is one part both times.
    u32 crc = Crc32Combine(Crc32Combine(~a, ~b, part), ~c, part);
    // At most 47 bytes are left here, and they continue the joined CRC.
    return ~Crc32Register(~crc, p + 3 * part, n - 3 * part);
}

u8 Crc32(const void* data, u8* out, i32 length, u32 previous) {
    u32 crc = Crc32Value(data, length, previous);
    // Empty input also stores four zero bytes.
    if (out) {
        out[0] = static_cast<u8>(crc);
        out[1] = static_cast<u8>(crc >> 8);
        out[2] = static_cast<u8>(crc >> 16);
        out[3] = static_cast<u8>(crc >> 24);
    }
    return static_cast<u8>(crc >> 24);
}

u32 Sum32(const void* data, i32 length) {
    if (length < 1 || !data) return 0;
    auto* p = static_cast<const u8*>(data);
    u32 sum = 0;
    for (i32 i = 0; i < length; ++i) sum += p[i];
    return sum;
}

u16 Checksum16(const void* data, i32 length) { return static_cast<u16>(Sum32(data, length)); }

u32 WordSum32(const void* data, i32 length) {
    if (length < 2 || !data) return 0;
    auto* p = static_cast<const u8*>(data);
    u32 sum = 0;
    // An odd last byte is ignored. The bytes 01 02 03 04 05 give 0x0201 + 0x0403 = 0x0604.
    for (i32 i = 0; i + 1 < length; i += 2) sum += static_cast<u32>(p[i]) | static_cast<u32>(p[i + 1]) << 8;
    return sum;
}

u16 WordSum16(const void* data, i32 length) { return static_cast<u16>(WordSum32(data, length)); }
