/*
 * Packs and unpacks the 16-byte CSD and CID registers. MmcRegisterBits and SetBits share one
 * numbering, with bit 127 at the top of byte 0, so the decoders read back the fields that the
 * builders write.
 */
#include "storage/devices/mmc_registers.h"

#include "storage/devices/mmc_crc.h"

#include <cstring>

namespace {

constexpr double kTaacValues[16] = {1.0, 1.0, 1.2, 1.3, 1.5, 2.0, 2.5, 3.0,
                                    3.5, 4.0, 4.5, 5.0, 5.5, 6.0, 7.0, 8.0};

void SetBits(u8 reg[16], u32 hi, u32 lo, u32 value) {
    for (u32 bit = lo; bit <= hi; ++bit) {
        u32 byte = 15 - bit / 8;
        u8 mask = u8(1u << (bit % 8));
        if ((value >> (bit - lo)) & 1) reg[byte] |= mask;
        else reg[byte] &= u8(~mask);
    }
}

} // namespace

u32 MmcRegisterBits(const u8 reg[16], u32 hi, u32 lo) {
    u32 v = 0;
    // Bits 83 to 80, for example, are the low half of byte 15 - 10 = 5. Starting at hi + 1 and
    // decrementing inside the test lets lo be 0 without the unsigned counter wrapping.
    for (u32 bit = hi + 1; bit-- > lo;) v = (v << 1) | ((reg[15 - bit / 8] >> (bit % 8)) & 1);
    return v;
}

tMmcCsd DecodeMmcCsd(const u8 csd[16]) {
    tMmcCsd d;
    d.readBlockLength = u16(1u << (MmcRegisterBits(csd, 83, 80) & 15));
    d.writeBlockLength = u16(1u << (MmcRegisterBits(csd, 25, 22) & 15));
    u32 cSize = MmcRegisterBits(csd, 73, 62);
    u32 mult = MmcRegisterBits(csd, 49, 47);
    // The largest field values, 4095 and 7, give 4096 << 9 = 2097152 blocks, which is 1 GiB at 512
    // bytes each.
    d.blockCount = (cSize + 1) << (mult + 2);
    d.writeFactor = 1u << MmcRegisterBits(csd, 28, 26);
    u32 unit = MmcRegisterBits(csd, 114, 112);
    double scale = 1e-9;
    for (u32 i = 0; i < unit; ++i) scale *= 10;
    d.accessSeconds = kTaacValues[MmcRegisterBits(csd, 118, 115)] * scale;
    d.accessClocks = MmcRegisterBits(csd, 111, 104);
    return d;
}

u32 MmcReadTimeout(const tMmcCsd& csd) {
    // For the CSD of BuildMmcCsd, 10 ns gives 0.02 + 0.5, cut to 0, and one NSAC unit adds 100, so
    // the result is 1000 byte reads.
    u32 whole = u32(csd.accessSeconds * 2000000 + 0.5);
    return 10 * (whole + csd.accessClocks * 100);
}

tMmcCid DecodeMmcCid(const u8 cid[16]) {
    tMmcCid c;
    c.manufacturer = MmcRegisterBits(cid, 127, 104);
    // Seven characters are filled; name[7] keeps its initial zero and ends the string.
    for (u32 i = 0; i < 7; ++i) c.name[i] = char(MmcRegisterBits(cid, 103 - 8 * i, 96 - 8 * i));
    c.revisionMajor = u8(MmcRegisterBits(cid, 47, 44));
    c.revisionMinor = u8(MmcRegisterBits(cid, 43, 40));
    c.serial = MmcRegisterBits(cid, 39, 16);
    c.month = u8(MmcRegisterBits(cid, 15, 12));
    c.year = u16(MmcRegisterBits(cid, 11, 8) + 1997);
    return c;
}

void BuildMmcCsd(u8 out[16], u32 readBlockBits, u32 cSize, u32 cSizeMult, u32 r2wFactor) {
    std::memset(out, 0, 16);
    SetBits(out, 127, 126, 0);     // CSD version 1
    SetBits(out, 118, 115, 1);     // TAAC 1.0 x
    SetBits(out, 114, 112, 1);     // 10 ns
    SetBits(out, 111, 104, 1);     // NSAC
    SetBits(out, 103, 96, 0x32);   // 25 MHz
    SetBits(out, 83, 80, readBlockBits);
    SetBits(out, 73, 62, cSize);
    SetBits(out, 49, 47, cSizeMult);
    SetBits(out, 28, 26, r2wFactor);
    SetBits(out, 25, 22, readBlockBits);
    // The CRC covers the first 15 bytes, so it has to come after the last SetBits call.
    out[15] = u8(MmcCrc7(out, 15) << 1 | 1);
}

void BuildMmcCid(u8 out[16], u32 serial) {
    std::memset(out, 0, 16);
    SetBits(out, 127, 104, 0x1D4144); // manufacturer 0x1D, OEM "AD"
    const char* name = "FFCARD1";
    for (u32 i = 0; i < 7; ++i) SetBits(out, 103 - 8 * i, 96 - 8 * i, u8(name[i]));
    SetBits(out, 47, 44, 1);
    SetBits(out, 43, 40, 0);
    SetBits(out, 39, 16, serial & 0xFFFFFF);
    SetBits(out, 15, 12, 6);
    SetBits(out, 11, 8, 2004 - 1997);
    out[15] = u8(MmcCrc7(out, 15) << 1 | 1);
}
