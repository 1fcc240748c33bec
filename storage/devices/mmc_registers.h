// The card's CSD and CID registers: 16 bytes each, bit 127 first.
#pragma once

#include "kernel/types.h"

// Bits hi..lo (hi >= lo, at most 32 bits) of a 128-bit register.
u32 MmcRegisterBits(const u8 reg[16], u32 hi, u32 lo);

struct tMmcCsd {
    u32 blockCount = 0;      // (C_SIZE + 1) * 2^(C_SIZE_MULT + 2)
    u16 readBlockLength = 0; // 2^READ_BL_LEN
    u16 writeBlockLength = 0;
    u32 writeFactor = 0;     // 2^R2W_FACTOR
    double accessSeconds = 0; // TAAC
    u32 accessClocks = 0;    // NSAC
};

tMmcCsd DecodeMmcCsd(const u8 csd[16]);
// The card's read time-out in byte reads: 10 x (TAAC seconds x 2000000 + 0.5, plus NSAC x 100).
u32 MmcReadTimeout(const tMmcCsd& csd);

struct tMmcCid {
    u32 manufacturer = 0; // manufacturer and OEM, 24 bits
    char name[8] = {};    // 7 characters
    u8 revisionMajor = 0;
    u8 revisionMinor = 0;
    u32 serial = 0;       // 24 bits
    u8 month = 0;
    u16 year = 0;         // calendar year
};

tMmcCid DecodeMmcCid(const u8 cid[16]);

// Builders used by the simulated card: a version 1 CSD and a CID.
void BuildMmcCsd(u8 out[16], u32 readBlockBits, u32 cSize, u32 cSizeMult, u32 r2wFactor);
void BuildMmcCid(u8 out[16], u32 serial);
