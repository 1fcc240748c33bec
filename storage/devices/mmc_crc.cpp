/*
 * Fills two 256-entry tables at compile time, each entry the result of shifting one byte through a
 * CRC register, so the checksum functions need one lookup for each data byte.
 */
#include "storage/devices/mmc_crc.h"

#include <array>

namespace {

constexpr std::array<u16, 256> MakeCrc16Table() {
    std::array<u16, 256> t{};
    for (u32 i = 0; i < 256; ++i) {
        u16 c = u16(i << 8);
        for (int b = 0; b < 8; ++b) c = (c & 0x8000) ? u16((c << 1) ^ 0x1021) : u16(c << 1);
        t[i] = c;
    }
    return t;
}

constexpr std::array<u8, 256> MakeCrc7Table() {
    std::array<u8, 256> t{};
    for (u32 i = 0; i < 256; ++i) {
        // The register is kept in the top seven bits of a byte.
        u8 c = u8(i);
        for (int b = 0; b < 8; ++b) c = (c & 0x80) ? u8((c << 1) ^ (0x09 << 1)) : u8(c << 1);
        t[i] = c;
    }
    return t;
}

constexpr auto kCrc16 = MakeCrc16Table();
constexpr auto kCrc7 = MakeCrc7Table();

} // namespace

u8 MmcCrc7(const u8* data, u32 length) {
    u8 c = 0;
    for (u32 i = 0; i < length; ++i) c = kCrc7[u8(c ^ data[i])];
    return u8(c >> 1);
}

u16 MmcCrc16(const u8* data, u32 length) {
    u16 c = 0;
    // The incoming byte is folded into the high half, which picks the table entry while the low
    // half moves up; empty input gives 0.
    for (u32 i = 0; i < length; ++i) c = u16((c << 8) ^ kCrc16[u8((c >> 8) ^ data[i])]);
    return c;
}
